#pragma once
// Our small layer over the Java Native Interface: the platform's VM and running activity, the
// current thread's environment, strings both ways, cached classes, and calls that never let a Java
// exception through: a failed call (a missing method, a wrong signature, a method that throws) is
// logged with its name and answered with the caller's default.
#include <jni.h>

#include <string>

namespace Korvane::Android::Jni {

// The VM and the running activity (a global reference is kept). Registers the game's native
// methods on its Java listener classes. False, logged, when those classes cannot be found.
bool Attach(JavaVM* vm, jobject activity);
void Detach();
JavaVM* Vm();
jobject Activity();
// The calling thread's environment; threads the VM does not know are attached as daemons.
JNIEnv* Env();

// Clears a pending exception; when there was one, logs "<what>: <exception>" and answers true.
bool Failed(JNIEnv* env, const std::string& what);

// A class by its binary name ("com.korvane.sdkproxy.SdkProxy"), as a global reference kept for the
// run; nullptr (logged) when missing. Looked up through the activity's class loader, so it works from
// any thread.
jclass Class(const std::string& name);

std::string ToUtf8(JNIEnv* env, jstring text);
// A Java string with the same characters as the UTF-8 text (invalid bytes become U+FFFD).
jstring NewString(JNIEnv* env, const std::string& utf8);

// Local references made inside a scope are freed when it ends.
class LocalFrame {
public:
    explicit LocalFrame(JNIEnv* env, jint capacity = 16) : env_(env) { env_->PushLocalFrame(capacity); }
    ~LocalFrame() { env_->PopLocalFrame(nullptr); }
    LocalFrame(const LocalFrame&) = delete;
    LocalFrame& operator=(const LocalFrame&) = delete;

private:
    JNIEnv* env_;
};

// Static calls by name and JNI signature.
void CallStaticVoid(jclass cls, const char* name, const char* signature, ...);
bool CallStaticBool(bool fallback, jclass cls, const char* name, const char* signature, ...);
// A String result; `fallback` when the call fails or answers null.
std::string CallStaticString(const std::string& fallback, jclass cls, const char* name, const char* signature, ...);
// An instance method without arguments (or with one String); false when it is missing or throws.
bool CallInstanceVoid(jobject target, const std::string& name, const std::string* stringArgument);

}  // namespace Korvane::Android::Jni
