/*
 * Keeps the process-wide JNI state and wraps the steps of a Java call: Env finds the thread's
 * environment, Class finds the class, the method is looked up by name and signature, and the call
 * is made. Failed follows the steps that can throw, because most JNI functions must not be called
 * while an exception is pending. Attach comes first; until then Env answers null and the call
 * helpers return their fallbacks. Only the class map has a lock, so Attach and Detach must not
 * overlap with calls on other threads.
 */
#include "bridge/android/Jni.h"

#include <cstdarg>
#include <map>
#include <mutex>
#include <vector>

#include "bridge/android/Natives.h"
#include "engine/Log.h"

namespace Korvane::Android::Jni {
namespace {
JavaVM* g_vm = nullptr;
jobject g_activity = nullptr;
jobject g_loader = nullptr;  // the activity's class loader
std::mutex g_classesLock;
// Keyed by the dotted class name. The map owns the global references, and Detach releases them.
std::map<std::string, jclass> g_classes;

// The exception must already be cleared, since this makes JNI calls of its own. The method is
// found on Object, but the call runs the exception's own toString.
std::string Describe(JNIEnv* env, jthrowable error) {
    LocalFrame frame(env);
    jclass objectClass = env->FindClass("java/lang/Object");
    jmethodID toString = env->GetMethodID(objectClass, "toString", "()Ljava/lang/String;");
    auto text = static_cast<jstring>(env->CallObjectMethod(error, toString));
    // toString can throw as well. It is cleared here without Failed, which would call Describe
    // again and could go round without end.
    if (env->ExceptionCheck()) {
        env->ExceptionClear();
        return "a Java exception";
    }
    return ToUtf8(env, text);
}

// Writes one to four bytes by the size of the code point: U+00E9 becomes C3 A9, since 0xE9 >> 6 is
// 3 and 0xE9 & 0x3F is 0x29. Callers replace lone surrogates beforehand.
void AppendUtf8(std::string& out, uint32_t c) {
    if (c < 0x80) out += static_cast<char>(c);
    else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

jmethodID StaticMethod(JNIEnv* env, jclass cls, const char* name, const char* signature) {
    // Class has already logged a missing class, so nothing is added here.
    if (!cls) return nullptr;
    jmethodID m = env->GetStaticMethodID(cls, name, signature);
    if (Failed(env, std::string("SdkProxy.") + name + signature)) return nullptr;
    return m;
}
}  // namespace

bool Attach(JavaVM* vm, jobject activity) {
    // Set before Env is called, because Env reads it.
    g_vm = vm;
    JNIEnv* env = Env();
    if (!env) return false;
    // Releases what an earlier Attach kept, so it can be called again with a new activity.
    if (g_activity) env->DeleteGlobalRef(g_activity);
    if (g_loader) env->DeleteGlobalRef(g_loader);
    g_activity = activity ? env->NewGlobalRef(activity) : nullptr;
    g_loader = nullptr;
    if (activity) {
        LocalFrame frame(env);
        jclass objectClass = env->FindClass("java/lang/Object");
        jmethodID getClass = env->GetMethodID(objectClass, "getClass", "()Ljava/lang/Class;");
        jobject cls = env->CallObjectMethod(activity, getClass);
        if (Failed(env, "the activity's class")) return false;
        jclass classClass = env->FindClass("java/lang/Class");
        jmethodID getLoader = env->GetMethodID(classClass, "getClassLoader", "()Ljava/lang/ClassLoader;");
        jobject loader = env->CallObjectMethod(cls, getLoader);
        // Without a loader the attachment goes on, and Class falls back to FindClass.
        if (!Failed(env, "the activity's class loader") && loader) g_loader = env->NewGlobalRef(loader);
    }
    return RegisterNatives(env);
}

// Classes handed out earlier are invalid after this, so callers should ask Class again instead of
// keeping them. The VM pointer stays, so Env still works.
void Detach() {
    if (JNIEnv* env = Env()) {
        if (g_activity) env->DeleteGlobalRef(g_activity);
        if (g_loader) env->DeleteGlobalRef(g_loader);
        std::lock_guard lock(g_classesLock);
        for (auto& [name, cls] : g_classes) env->DeleteGlobalRef(cls);
        g_classes.clear();
    }
    g_activity = g_loader = nullptr;
}

JavaVM* Vm() { return g_vm; }
jobject Activity() { return g_activity; }

JNIEnv* Env() {
    if (!g_vm) return nullptr;
    JNIEnv* env = nullptr;
    // An environment belongs to one thread, so it is asked for on each call and never stored. A
    // thread attached below as a daemon doesn't hold up the VM's shutdown.
    if (g_vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) == JNI_OK) return env;
    if (g_vm->AttachCurrentThreadAsDaemon(reinterpret_cast<void**>(&env), nullptr) != JNI_OK) return nullptr;
    return env;
}

bool Failed(JNIEnv* env, const std::string& what) {
    if (!env->ExceptionCheck()) return false;
    jthrowable error = env->ExceptionOccurred();
    // Cleared before the logging, because Describe calls into Java.
    env->ExceptionClear();
    engine::Log::Info(what, ": ", Describe(env, error));
    // Deleted by hand, as not all callers have a LocalFrame open.
    env->DeleteLocalRef(error);
    return true;
}

jclass Class(const std::string& name) {
    {
        // Held only while the map is read. Loading a class can run Java code, and a lock held
        // across that could block a thread that needs this map.
        std::lock_guard lock(g_classesLock);
        if (auto it = g_classes.find(name); it != g_classes.end()) return it->second;
    }
    JNIEnv* env = Env();
    if (!env) return nullptr;
    LocalFrame frame(env);
    jclass found = nullptr;
    // On a thread attached from native code, FindClass searches the system loader, which doesn't
    // know the application's classes. loadClass takes dotted names, FindClass slashed ones.
    if (g_loader) {
        jclass loaderClass = env->FindClass("java/lang/ClassLoader");
        jmethodID loadClass = env->GetMethodID(loaderClass, "loadClass", "(Ljava/lang/String;)Ljava/lang/Class;");
        jstring jname = NewString(env, name);
        found = static_cast<jclass>(env->CallObjectMethod(g_loader, loadClass, jname));
        const bool failed = Failed(env, "class " + name);
        env->DeleteLocalRef(jname);
        env->DeleteLocalRef(loaderClass);
        if (failed) return nullptr;
    } else {
        std::string slashed = name;
        for (char& c : slashed)
            if (c == '.') c = '/';
        found = env->FindClass(slashed.c_str());
    }
    // A miss isn't remembered, so a missing class is looked up and logged again at the next
    // request.
    if (Failed(env, "class " + name) || !found) return nullptr;
    // The local reference dies with the frame, so only a global one can be cached and returned.
    auto global = static_cast<jclass>(env->NewGlobalRef(found));
    std::lock_guard lock(g_classesLock);
    g_classes.emplace(name, global);
    return global;
}

std::string ToUtf8(JNIEnv* env, jstring text) {
    if (!text) return "";
    const jsize n = env->GetStringLength(text);
    // Reads UTF-16 units, because JNI's own UTF functions use a modified form that encodes
    // characters above U+FFFF as two surrogates.
    const jchar* chars = env->GetStringChars(text, nullptr);
    std::string out;
    for (jsize i = 0; i < n; ++i) {
        uint32_t c = chars[i];
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < n && chars[i + 1] >= 0xDC00 && chars[i + 1] < 0xE000) {
            // Joins a surrogate pair: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. A
            // surrogate without its partner becomes U+FFFD below.
            c = 0x10000 + ((c - 0xD800) << 10) + (chars[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c < 0xE000) {
            c = 0xFFFD;
        }
        AppendUtf8(out, c);
    }
    env->ReleaseStringChars(text, chars);
    return out;
}

jstring NewString(JNIEnv* env, const std::string& utf8) {
    std::vector<jchar> units;
    for (size_t i = 0; i < utf8.size();) {
        const auto b = static_cast<unsigned char>(utf8[i]);
        // The lead byte's high bits give the sequence length: 0xE2 >> 4 is 14, so three bytes. A
        // stray continuation byte gives 0 and is treated as invalid.
        size_t n = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
        uint32_t c = n == 1 ? b : n == 2 ? b & 0x1F : n == 3 ? b & 0x0F : b & 0x07;
        bool ok = n != 0 && i + n <= utf8.size();
        for (size_t k = 1; ok && k < n; ++k) {
            const auto cont = static_cast<unsigned char>(utf8[i + k]);
            if ((cont >> 6) != 2) ok = false;
            else c = (c << 6) | (cont & 0x3F);
        }
        if (!ok || c > 0x10FFFF || (c >= 0xD800 && c < 0xE000)) {
            units.push_back(0xFFFD);
            // Skips just one byte, so valid text after a broken sequence survives: E2 41 becomes
            // U+FFFD and then "A".
            ++i;
            continue;
        }
        if (c >= 0x10000) {
            c -= 0x10000;
            // Splits a large code point into a pair: 0x1F600 less 0x10000 is 0xF600, giving D83D
            // and DE00.
            units.push_back(static_cast<jchar>(0xD800 + (c >> 10)));
            units.push_back(static_cast<jchar>(0xDC00 + (c & 0x3FF)));
        } else {
            units.push_back(static_cast<jchar>(c));
        }
        i += n;
    }
    // The length is passed, so zero characters inside the text are kept. The result is a local
    // reference for the caller's frame to free.
    return env->NewString(units.data(), static_cast<jsize>(units.size()));
}

void CallStaticVoid(jclass cls, const char* name, const char* signature, ...) {
    JNIEnv* env = Env();
    if (!env) return;
    jmethodID m = StaticMethod(env, cls, name, signature);
    if (!m) return;
    va_list args;
    va_start(args, signature);
    // The arguments are read by the Java signature, unchecked, so the caller must pass matching
    // JNI types.
    env->CallStaticVoidMethodV(cls, m, args);
    va_end(args);
    Failed(env, std::string("SdkProxy.") + name);
}

bool CallStaticBool(bool fallback, jclass cls, const char* name, const char* signature, ...) {
    JNIEnv* env = Env();
    if (!env) return fallback;
    jmethodID m = StaticMethod(env, cls, name, signature);
    if (!m) return fallback;
    va_list args;
    va_start(args, signature);
    const jboolean result = env->CallStaticBooleanMethodV(cls, m, args);
    va_end(args);
    // After an exception the returned value means nothing, so this check comes before the result
    // is used.
    if (Failed(env, std::string("SdkProxy.") + name)) return fallback;
    return result == JNI_TRUE;
}

std::string CallStaticString(const std::string& fallback, jclass cls, const char* name, const char* signature, ...) {
    JNIEnv* env = Env();
    if (!env) return fallback;
    jmethodID m = StaticMethod(env, cls, name, signature);
    if (!m) return fallback;
    va_list args;
    va_start(args, signature);
    auto result = static_cast<jstring>(env->CallStaticObjectMethodV(cls, m, args));
    va_end(args);
    if (Failed(env, std::string("SdkProxy.") + name) || !result) return fallback;
    // Copied into a C++ string before the Java reference is released.
    std::string text = ToUtf8(env, result);
    env->DeleteLocalRef(result);
    return text;
}

bool CallInstanceVoid(jobject target, const std::string& name, const std::string* stringArgument) {
    JNIEnv* env = Env();
    if (!env || !target) return false;
    LocalFrame frame(env);
    // Starts from the object's actual class, so methods the activity declares or inherits are both
    // found; only void ones match the signatures above.
    jclass cls = env->GetObjectClass(target);
    const char* signature = stringArgument ? "(Ljava/lang/String;)V" : "()V";
    jmethodID m = env->GetMethodID(cls, name.c_str(), signature);
    if (Failed(env, "activity." + name) || !m) return false;
    if (stringArgument) env->CallVoidMethod(target, m, NewString(env, *stringArgument));
    else env->CallVoidMethod(target, m);
    return !Failed(env, "activity." + name);
}

}  // namespace Korvane::Android::Jni
