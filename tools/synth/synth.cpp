// synth: makes every sound of the game from recipes in this file.
//
//   synth OUT_DIR
//
// writes 16-bit mono 44.1 kHz WAV files:
//   OUT_DIR/Sounds/<clip>.wav for the 38 effect clips
//     swap swapBack cookieCrush bomb bombExplode colRowBreaker colRowBreakerExplode rainbow
//     rainbowExplode drop coinPay coinAdd waffleExplode collectTarget cageExplode
//     gingerbreadExplode gingerbread marshmallowExplode collectibleExplode chocolateExplode
//     rockCandyExplode amazing exellent great star1 star2 star3 buttonClick UIPopupTarget
//     UIPopupCompleted UIPopupWin UIPopupLose UIPopupNoMatches singleBooster rowBooster
//     columnBooster rainbowBooster ovenBooster
//   OUT_DIR/Music/background.wav, the looping background track (resource path "Music/background").
//
// The thirteen sounds that a cascade can fire dozens of times (crush, drops, breaker sounds, obstacle
// hits) are kept well under 0.3 s so one of them never smears into the next turn. The music is a
// 40-second loop (16 bars at 96 beats per minute) rendered into a ring buffer, so echo tails that run
// past the end wrap round to the start and the loop point is seamless.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

namespace {

constexpr int kRate = 44100;
constexpr double kPi = 3.14159265358979323846;
namespace fs = std::filesystem;

using Buf = std::vector<double>;

// Equal temperament around note 69 at 440 Hz: 12 steps double the frequency, so 72 gives 440 *
// 2^(3/12), about 523.3 Hz.
double midiHz(double m) { return 440.0 * std::pow(2.0, (m - 69.0) / 12.0); }

// Xorshift generator, so the same seed yields the same samples on every run. The state must not be
// zero: shifts and xors of zero stay zero and the output would stick at -1.
struct Noise {
    uint32_t s = 12345;
    double next() {
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
        return (s / 4294967296.0) * 2 - 1;
    }
};

// A note drawn into a buffer. Positions wrap when `ring` is set (the music); otherwise the buffer grows.
struct Canvas {
    Buf b;
    bool ring = false;
    void put(long i, double v) {
        if (ring) {
            // The double modulo brings negative positions into range: with n = 1764000, position
            // -8820 becomes 1755180. A ring needs its size before the first put, as an empty one
            // would mean a modulo by zero.
            long n = static_cast<long>(b.size());
            b[((i % n) + n) % n] += v;
        } else {
            if (i < 0) return;
            if (static_cast<size_t>(i) >= b.size()) b.resize(i + 1, 0.0);
            b[i] += v;
        }
    }
};

// Envelope: linear attack, exponential decay with time constant `tau`, cut at `len` with a short fade.
double env(double t, double attack, double tau, double len) {
    if (t < 0 || t > len) return 0;
    double a = attack > 0 ? std::min(1.0, t / attack) : 1.0;
    // The decay runs from the note's start, not from the end of the attack, so a slow attack stays
    // below full level: attack 0.9 with tau 3 peaks near exp(-0.3), about 0.74.
    double d = std::exp(-t / tau);
    // Falls to zero over the last 10 ms to avoid a step at the cut; a 0.01 s note is fading for
    // its whole length.
    double fade = std::min(1.0, (len - t) / 0.01);
    return a * d * fade;
}

// One sine of a voice: ratio multiplies the note's frequency and tauScale its decay time, so a
// scale below 1 makes that partial die sooner.
struct Partial {
    double ratio, amp, tauScale;
};

// A pitched voice made of partials, with an optional glide from f0 to f1 over the note.
void tone(Canvas& c, double at, double len, double f0, double f1, double amp, double attack, double tau,
          const std::vector<Partial>& parts, double vibrato = 0) {
    long start = std::lround(at * kRate), n = std::lround(len * kRate);
    // Phase is summed sample by sample because the frequency moves; sin(2 * pi * f * t) with a
    // changing f would bend the pitch too far.
    std::vector<double> phase(parts.size(), 0.0);
    for (long i = 0; i < n; ++i) {
        double t = static_cast<double>(i) / kRate;
        double k = len > 0 ? t / len : 0;
        // Interpolates by ratio, so equal times cover equal musical intervals: halfway from 420 to
        // 760 Hz is about 565 Hz. f0 must not be zero, and f1 needs the same sign. Vibrato is a
        // fraction of the pitch: 0.003 swings it 0.3 percent either way.
        double f = f0 * std::pow(f1 / f0, k) * (1 + vibrato * std::sin(2 * kPi * 5.5 * t));
        double v = 0;
        for (size_t p = 0; p < parts.size(); ++p) {
            phase[p] += 2 * kPi * f * parts[p].ratio / kRate;
            v += parts[p].amp * std::sin(phase[p]) * env(t, attack, tau * parts[p].tauScale, len);
        }
        c.put(start + i, amp * v);
    }
}

const std::vector<Partial> kSine = {{1, 1, 1}};
const std::vector<Partial> kPluck = {{1, 1, 1}, {2, 0.28, 0.6}, {3, 0.08, 0.4}};
const std::vector<Partial> kBell = {{1, 1, 1}, {2.76, 0.32, 0.55}, {5.4, 0.12, 0.35}, {8.93, 0.05, 0.25}};
const std::vector<Partial> kGlass = {{1, 1, 1}, {3.01, 0.22, 0.5}, {4.98, 0.1, 0.3}};
const std::vector<Partial> kSoft = {{1, 1, 1}, {2, 0.12, 0.8}};

void pluck(Canvas& c, double at, double midi, double amp, double tau = 0.25) {
    double f = midiHz(midi);
    // Five time constants bring the decay to exp(-5), under 1 percent, before the closing fade;
    // the 2 s cap acts only for tau above 0.4.
    tone(c, at, std::min(2.0, tau * 5), f, f, amp, 0.004, tau, kPluck);
}
void bell(Canvas& c, double at, double midi, double amp, double tau = 0.35) {
    double f = midiHz(midi);
    tone(c, at, std::min(2.5, tau * 5), f, f, amp, 0.002, tau, kBell);
}
void glide(Canvas& c, double at, double len, double f0, double f1, double amp, double tau = 10, const std::vector<Partial>& p = kSoft) {
    tone(c, at, len, f0, f1, amp, 0.004, tau, p);
}

// Noise through a state-variable band-pass whose centre moves from fc0 to fc1.
void noise(Canvas& c, double at, double len, double fc0, double fc1, double q, double amp, double attack, double tau, uint32_t seed = 1) {
    Noise nz;
    // Different seeds keep the noise layers of one clip from being copies of each other, while a
    // rerun still gives identical output.
    nz.s = 12345 + seed * 7919;
    long start = std::lround(at * kRate), n = std::lround(len * kRate);
    double low = 0, band = 0;
    for (long i = 0; i < n; ++i) {
        double t = static_cast<double>(i) / kRate;
        double fc = fc0 * std::pow(fc1 / fc0, t / len);
        // The centre is capped at a sixth of the rate, 7350 Hz, where f = 2 * sin(pi / 6) = 1, to
        // keep the filter stable. A sweep from 8000 to 2000 Hz therefore sits at 7350 for about
        // its first 6 percent.
        double f = 2 * std::sin(kPi * std::min(fc, kRate / 6.0) / kRate);
        double x = nz.next();
        // Order matters: low takes the previous band, high uses the new low, and band then takes
        // the new high. A larger q damps less, giving a narrower, more ringing band.
        low += f * band;
        double high = x - low - band / q;
        band += f * high;
        c.put(start + i, amp * band * env(t, attack, tau, len));
    }
}

// Feedback echo, applied in place; `wet` scales the first repeat.
void echo(Canvas& c, double delay, double feedback, double wet) {
    long d = std::lround(delay * kRate);
    if (!c.ring) c.b.resize(c.b.size() + d * 4, 0.0);
    long n = static_cast<long>(c.b.size());
    // two passes round the ring so tails that wrap past the start are fed back too
    int passes = c.ring ? 2 : 1;
    // The echo part e[i] = wet * x[i-d] + feedback * e[i-d], and y = x + e.
    Buf y(n, 0.0);
    // On the first pass the ring's early samples read a tail of y that is still zero; the second
    // reads the filled one. Each pass recomputes y from the dry c.b, so nothing is added twice.
    for (int p = 0; p < passes; ++p)
        for (long i = 0; i < n; ++i) {
            long j = i - d;
            double xd = 0, yd = 0;
            if (j >= 0) {
                xd = c.b[j];
                yd = y[j];
            } else if (c.ring) {
                // The delay must not exceed the ring's length, or j + n would still be negative.
                xd = c.b[j + n];
                yd = y[j + n];
            }
            // yd - xd is the echo part alone. For a single 1 with wet 0.35 and feedback 0.3 the
            // repeats are 0.35, 0.105, 0.0315. Feedback must stay below 1 for them to die away.
            y[i] = c.b[i] + wet * xd + feedback * (yd - xd);
        }
    c.b = y;
}

// Drops the inaudible end of a tail (below -60 dB of the clip's peak).
void trimTail(Buf& b) {
    // A silent buffer gives m = 0, and no magnitude is below zero, so nothing is trimmed.
    double m = 0;
    for (double v : b) m = std::max(m, std::fabs(v));
    size_t end = b.size();
    while (end > 1 && std::fabs(b[end - 1]) < m * 1e-3) --end;
    b.resize(end);
}

// Scales to the wanted peak, with a soft knee so nothing clips.
Buf finish(Buf b, double peak) {
    double m = 1e-9;
    for (double v : b) m = std::max(m, std::fabs(v));
    // The loudest sample lands on peak and quieter ones are raised: half of maximum becomes
    // tanh(0.6) / tanh(1.2), about 0.64 of peak. The 1e-9 floor on m avoids dividing by zero on
    // silence.
    for (double& v : b) v = std::tanh(v / m * 1.2) / std::tanh(1.2) * peak;
    // tiny fades at both ends keep the speaker from clicking
    size_t f = std::min<size_t>(b.size() / 2, 64);
    // The outermost samples become exactly zero; limiting f to half the length keeps the two ramps
    // from overlapping.
    for (size_t i = 0; i < f; ++i) {
        b[i] *= static_cast<double>(i) / f;
        b[b.size() - 1 - i] *= static_cast<double>(i) / f;
    }
    return b;
}

void writeWav(const fs::path& file, const Buf& b) {
    fs::create_directories(file.parent_path());
    std::ofstream o(file, std::ios::binary);
    // Shifting puts the lowest byte first on any host, as WAV requires.
    auto u32 = [&](uint32_t v) {
        for (int k = 0; k < 4; ++k) o.put(static_cast<char>((v >> (8 * k)) & 255));
    };
    auto u16 = [&](uint16_t v) {
        o.put(static_cast<char>(v & 255));
        o.put(static_cast<char>(v >> 8));
    };
    uint32_t data = static_cast<uint32_t>(b.size() * 2);
    o.write("RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes: a 44-byte header less 8 is 36.
    u32(36 + data);
    o.write("WAVEfmt ", 8);
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(kRate);
    u32(kRate * 2);
    u16(2);
    u16(16);
    o.write("data", 4);
    u32(data);
    // Going through int16_t first keeps the sign: -0.5 scales to -16383.5, rounds to -16384 and is
    // stored as 0xC000.
    for (double v : b) u16(static_cast<uint16_t>(static_cast<int16_t>(std::lround(std::clamp(v, -1.0, 1.0) * 32767))));
    // Stream errors are sticky, so this test also catches a file that failed to open.
    if (!o) throw std::runtime_error("cannot write " + file.string());
}

// The cascade sounds: the player limits each to one start per 0.3 s, so they must end before that.
const char* const kRateLimited[] = {"cookieCrush",   "bomb",          "bombExplode",        "colRowBreaker",    "colRowBreakerExplode",
                                    "rainbow",       "rainbowExplode", "drop",              "waffleExplode",    "cageExplode",
                                    "marshmallowExplode", "chocolateExplode", "rockCandyExplode"};
constexpr double kRateLimitedMax = 0.25;

// Shortens b to the limit, 11025 samples for 0.25 s, and ramps down the last 0.03 s; a buffer
// already short enough is left alone. The limit must not be shorter than the ramp, or n - 1 - i
// would wrap below zero.
void cut(Buf& b, double seconds) {
    size_t n = static_cast<size_t>(seconds * kRate);
    if (b.size() <= n) return;
    b.resize(n);
    size_t f = static_cast<size_t>(0.03 * kRate);
    for (size_t i = 0; i < f; ++i) b[n - 1 - i] *= static_cast<double>(i) / f;
}

// A recipe draws on an empty, growing canvas. Its amplitudes matter only relative to each other,
// because finish rescales the result to peak.
struct Clip {
    const char* name;
    double peak;
    std::function<void(Canvas&)> recipe;
};

// Notes are MIDI numbers: 72 is C5.
std::vector<Clip> clips() {
    // The name becomes the file name, and AudioManager loads "Sounds/" plus the same name by
    // default, so a spelling such as exellent has to match in both places. A clip that must be cut
    // also needs its name in kRateLimited.
    return {
        {"swap", 0.5,
         [](Canvas& c) {
             glide(c, 0, 0.12, 420, 760, 1, 0.05);
             noise(c, 0, 0.06, 3000, 1500, 2, 0.25, 0.002, 0.02);
         }},
        {"swapBack", 0.5,
         [](Canvas& c) {
             glide(c, 0, 0.1, 700, 460, 1, 0.06);
             glide(c, 0.1, 0.12, 460, 640, 0.8, 0.05);
         }},
        {"cookieCrush", 0.55,
         [](Canvas& c) {
             noise(c, 0, 0.09, 3500, 1800, 1.5, 1, 0.001, 0.025, 3);
             noise(c, 0.03, 0.07, 2500, 1200, 1.5, 0.6, 0.001, 0.02, 4);
             glide(c, 0, 0.14, 980, 620, 0.45, 0.04, kPluck);
         }},
        {"bomb", 0.5,
         [](Canvas& c) {
             bell(c, 0, 84, 0.6, 0.05);
             bell(c, 0.05, 88, 0.55, 0.05);
             bell(c, 0.1, 91, 0.5, 0.05);
         }},
        {"bombExplode", 0.7,
         [](Canvas& c) {
             glide(c, 0, 0.24, 150, 45, 1, 0.08, kSine);
             noise(c, 0, 0.24, 900, 200, 0.8, 0.9, 0.002, 0.06, 5);
             noise(c, 0, 0.08, 5000, 2500, 1, 0.3, 0.001, 0.02, 6);
         }},
        {"colRowBreaker", 0.5,
         [](Canvas& c) {
             // Notes 79, 83, 87 and 91; the last would ring from 0.12 to 0.32 s, so the 0.25 s
             // limit shortens it.
             for (int k = 0; k < 4; ++k) pluck(c, k * 0.04, 79 + k * 4, 0.5, 0.04);
         }},
        {"colRowBreakerExplode", 0.55,
         [](Canvas& c) {
             noise(c, 0, 0.24, 6000, 900, 3, 1, 0.01, 0.08, 7);
             glide(c, 0, 0.22, 1400, 420, 0.5, 0.07, kSoft);
         }},
        {"rainbow", 0.5,
         [](Canvas& c) {
             const int notes[5] = {84, 88, 91, 95, 98};
             for (int k = 0; k < 5; ++k) bell(c, k * 0.035, notes[k], 0.45, 0.05);
         }},
        {"rainbowExplode", 0.55,
         [](Canvas& c) {
             const int notes[6] = {100, 96, 93, 91, 88, 84};
             for (int k = 0; k < 6; ++k) bell(c, k * 0.03, notes[k], 0.35, 0.04);
             noise(c, 0, 0.26, 8000, 2000, 2, 0.5, 0.02, 0.1, 8);
         }},
        {"drop", 0.35,
         [](Canvas& c) {
             glide(c, 0, 0.07, 320, 170, 1, 0.02, kSine);
             noise(c, 0, 0.02, 2000, 1500, 1, 0.15, 0.001, 0.005, 9);
         }},
        {"coinPay", 0.45,
         [](Canvas& c) {
             bell(c, 0, 93, 0.6, 0.08);
             bell(c, 0.09, 88, 0.55, 0.12);
         }},
        {"coinAdd", 0.45,
         [](Canvas& c) {
             bell(c, 0, 88, 0.55, 0.07);
             bell(c, 0.08, 93, 0.6, 0.2);
         }},
        {"waffleExplode", 0.5,
         [](Canvas& c) {
             noise(c, 0, 0.12, 2200, 900, 1.2, 1, 0.001, 0.03, 10);
             noise(c, 0.04, 0.1, 1800, 800, 1.2, 0.7, 0.001, 0.025, 11);
             pluck(c, 0, 55, 0.5, 0.04);
         }},
        {"collectTarget", 0.45,
         [](Canvas& c) {
             glide(c, 0, 0.1, 500, 900, 0.6, 0.05);
             bell(c, 0.08, 91, 0.5, 0.12);
         }},
        {"cageExplode", 0.5,
         [](Canvas& c) {
             tone(c, 0, 0.22, 620, 600, 0.7, 0.001, 0.05, {{1, 1, 1}, {2.41, 0.6, 0.7}, {3.9, 0.4, 0.5}, {6.2, 0.25, 0.3}});
             noise(c, 0, 0.05, 4000, 3000, 1, 0.4, 0.001, 0.012, 12);
         }},
        {"gingerbreadExplode", 0.5,
         [](Canvas& c) {
             noise(c, 0, 0.14, 2600, 1000, 1.2, 1, 0.001, 0.035, 13);
             bell(c, 0.06, 84, 0.45, 0.1);
             bell(c, 0.13, 79, 0.4, 0.12);
         }},
        {"gingerbread", 0.45,
         [](Canvas& c) {
             glide(c, 0, 0.08, 300, 600, 0.6, 0.05);
             pluck(c, 0.08, 76, 0.5, 0.08);
             pluck(c, 0.16, 81, 0.5, 0.1);
         }},
        {"marshmallowExplode", 0.45,
         [](Canvas& c) {
             glide(c, 0, 0.16, 260, 140, 1, 0.06, kSine);
             noise(c, 0, 0.16, 700, 300, 0.7, 0.6, 0.01, 0.05, 14);
         }},
        {"collectibleExplode", 0.45,
         [](Canvas& c) {
             const int notes[4] = {79, 84, 88, 91};
             for (int k = 0; k < 4; ++k) bell(c, k * 0.07, notes[k], 0.5, 0.12);
         }},
        {"chocolateExplode", 0.55,
         [](Canvas& c) {
             noise(c, 0, 0.03, 5000, 3000, 1, 1, 0.0005, 0.008, 15);
             glide(c, 0, 0.12, 240, 120, 0.7, 0.035, kSine);
             noise(c, 0.01, 0.1, 1500, 600, 1, 0.4, 0.001, 0.03, 16);
         }},
        {"rockCandyExplode", 0.45,
         [](Canvas& c) {
             tone(c, 0, 0.2, midiHz(100), midiHz(100), 0.5, 0.001, 0.04, kGlass);
             tone(c, 0.04, 0.18, midiHz(103), midiHz(103), 0.45, 0.001, 0.035, kGlass);
             noise(c, 0, 0.04, 7000, 5000, 2, 0.3, 0.001, 0.01, 17);
         }},
        {"great", 0.5,
         [](Canvas& c) {
             const int notes[3] = {72, 76, 79};
             for (int k = 0; k < 3; ++k) pluck(c, k * 0.1, notes[k], 0.55, 0.18);
             bell(c, 0.3, 84, 0.45, 0.3);
         }},
        {"exellent", 0.5,
         [](Canvas& c) {
             const int notes[4] = {72, 76, 79, 84};
             for (int k = 0; k < 4; ++k) pluck(c, k * 0.09, notes[k], 0.5, 0.18);
             bell(c, 0.36, 88, 0.45, 0.3);
             bell(c, 0.36, 91, 0.3, 0.3);
         }},
        {"amazing", 0.5,
         [](Canvas& c) {
             const int notes[5] = {72, 76, 79, 84, 88};
             for (int k = 0; k < 5; ++k) pluck(c, k * 0.08, notes[k], 0.5, 0.18);
             // The chord enters 0.1 s after the last note of the run, which starts at 4 * 0.08 =
             // 0.32 s.
             for (int n : {84, 88, 91, 96}) bell(c, 0.42, n, 0.3, 0.35);
             noise(c, 0.4, 0.5, 9000, 4000, 2, 0.15, 0.05, 0.2, 18);
         }},
        {"star1", 0.5, [](Canvas& c) { bell(c, 0, 79, 0.6, 0.25); bell(c, 0.03, 91, 0.25, 0.2); }},
        {"star2", 0.5, [](Canvas& c) { bell(c, 0, 83, 0.6, 0.25); bell(c, 0.03, 95, 0.25, 0.2); }},
        {"star3", 0.5,
         [](Canvas& c) {
             // The star clips climb through 79, 83 and 86, a major triad, each with a quieter bell
             // an octave above.
             bell(c, 0, 86, 0.6, 0.3);
             bell(c, 0.03, 98, 0.25, 0.25);
             noise(c, 0, 0.5, 9000, 5000, 2, 0.12, 0.03, 0.2, 19);
         }},
        {"buttonClick", 0.4,
         [](Canvas& c) {
             glide(c, 0, 0.05, 900, 600, 0.8, 0.012, kSine);
             noise(c, 0, 0.01, 4000, 4000, 1, 0.2, 0.0005, 0.003, 20);
         }},
        {"UIPopupTarget", 0.45,
         [](Canvas& c) {
             bell(c, 0, 79, 0.5, 0.2);
             bell(c, 0.14, 84, 0.5, 0.3);
         }},
        {"UIPopupCompleted", 0.5,
         [](Canvas& c) {
             const int notes[4] = {72, 76, 79, 84};
             for (int k = 0; k < 4; ++k) pluck(c, k * 0.11, notes[k], 0.5, 0.2);
             for (int n : {72, 76, 79, 84}) pluck(c, 0.5, n, 0.3, 0.4);
         }},
        {"UIPopupWin", 0.5,
         [](Canvas& c) {
             struct N {
                 double t;
                 int m;
                 double d;
             };
             // Entries are start, note and tau. A pluck lasts up to five tau, so notes overlap:
             // the first sounds for 0.75 s while the second begins at 0.15 s.
             const N tune[] = {{0, 72, 0.15}, {0.15, 76, 0.15}, {0.3, 79, 0.15}, {0.45, 84, 0.3}, {0.8, 79, 0.15}, {0.95, 84, 0.6}};
             for (auto& n : tune) pluck(c, n.t, n.m, 0.5, n.d);
             for (int n : {60, 64, 67}) pluck(c, 0.95, n, 0.3, 0.5);
             for (int n : {96, 100, 103}) bell(c, 1.0, n, 0.15, 0.3);
         }},
        {"UIPopupLose", 0.45,
         [](Canvas& c) {
             const int notes[4] = {76, 74, 72, 69};
             for (int k = 0; k < 4; ++k) pluck(c, k * 0.2, notes[k], 0.5, 0.22);
             for (int n : {57, 60, 64}) pluck(c, 0.8, n, 0.3, 0.5);
         }},
        {"UIPopupNoMatches", 0.45,
         [](Canvas& c) {
             pluck(c, 0, 76, 0.5, 0.15);
             pluck(c, 0.16, 72, 0.5, 0.25);
             noise(c, 0.2, 0.4, 800, 3000, 1.5, 0.35, 0.15, 0.3, 21);
         }},
        {"singleBooster", 0.5,
         [](Canvas& c) {
             glide(c, 0, 0.08, 200, 110, 1, 0.04, kSine);
             noise(c, 0, 0.06, 2500, 1200, 1, 0.4, 0.001, 0.02, 22);
             bell(c, 0.06, 91, 0.4, 0.12);
         }},
        {"rowBooster", 0.5,
         [](Canvas& c) {
             noise(c, 0, 0.45, 600, 5000, 2.5, 1, 0.08, 0.3, 23);
             glide(c, 0, 0.4, 300, 900, 0.35, 0.25);
         }},
        {"columnBooster", 0.5,
         [](Canvas& c) {
             // The rowBooster sweep in reverse: same layers and timing, with both frequency ranges
             // swapped.
             noise(c, 0, 0.45, 5000, 600, 2.5, 1, 0.08, 0.3, 24);
             glide(c, 0, 0.4, 900, 300, 0.35, 0.25);
         }},
        {"rainbowBooster", 0.5,
         [](Canvas& c) {
             for (int k = 0; k < 10; ++k) bell(c, k * 0.045, 72 + k * 3, 0.35, 0.1);
             noise(c, 0, 0.6, 9000, 3000, 2, 0.2, 0.05, 0.25, 25);
         }},
        {"ovenBooster", 0.55,
         [](Canvas& c) {
             glide(c, 0, 0.3, 110, 60, 1, 0.15, kSine);
             noise(c, 0, 0.6, 400, 300, 0.6, 0.5, 0.02, 0.2, 26);
             noise(c, 0.05, 0.55, 7000, 6000, 3, 0.2, 0.1, 0.3, 27);  // a little sizzle
             bell(c, 0.25, 84, 0.3, 0.15);
         }},
    };
}

// ---------------------------------------------------------------------------------------------
// Music: sixteen bars in F major at 96 beats per minute.
Buf music() {
    // A beat is 0.625 s and a bar 2.5 s, so 16 bars take 40 s, or 1764000 samples.
    const double beat = 60.0 / 96.0, bar = 4 * beat;
    Canvas c;
    c.ring = true;
    c.b.assign(static_cast<size_t>(std::lround(16 * bar * kRate)), 0.0);

    struct Chord {
        // third counts semitones above the root: 4 makes a major chord, 3 a minor one; the fifth
        // is fixed at 7.
        int root, third;
    };
    const Chord F{53, 4}, Dm{50, 3}, Bb{46, 4}, C{48, 4}, Gm{55, 3};
    const Chord prog[16] = {F, Dm, Bb, C, F, Dm, Bb, C, Gm, C, F, Dm, Bb, Gm, C, C};

    // A separate layer lets the echo act on the arpeggio alone; it must match c in length to be
    // summed index by index.
    Canvas arp;
    arp.ring = true;
    arp.b.assign(c.b.size(), 0.0);
    for (int b = 0; b < 16; ++b) {
        const Chord& ch = prog[b];
        double t0 = b * bar;
        // soft pad: the triad, slow in and out, a little tremolo from two detuned sines
        for (int iv : {0, ch.third, 7}) {
            double f = midiHz(ch.root + 12 + iv);
            // Starts 0.2 s early and runs 3.1 s, so neighbouring bars overlap by 0.6 s; in bar 0
            // the early part wraps to the loop's end. The second sine is 0.3 percent sharp and
            // beats about once a second near 349 Hz.
            tone(c, t0 - 0.2, bar + 0.6, f, f, 0.05, 0.9, 3.0, {{1, 1, 1}, {1.003, 0.7, 1}});
        }
        // bass on beats one and three
        tone(c, t0, 1.6, midiHz(ch.root - 12), midiHz(ch.root - 12), 0.22, 0.01, 0.5, kSoft);
        // root - 5 is the fifth, one octave down (7 - 12): for F, 53 - 5 = 48, a C.
        tone(c, t0 + 2 * beat, 1.2, midiHz(ch.root - 5), midiHz(ch.root - 5), 0.14, 0.01, 0.4, kSoft);
        // arpeggio in eighths
        const int pattern[8] = {0, 7, 12, 12 + ch.third, 19, 12 + ch.third, 12, 7};
        for (int k = 0; k < 8; ++k) {
            double accent = (k % 2 == 0) ? 1.0 : 0.75;
            pluck(arp, t0 + k * beat / 2, ch.root + 12 + pattern[k], 0.07 * accent, 0.22);
        }
    }
    // The delay is 0.46875 s, one and a half arpeggio steps, so the first repeat falls between two
    // notes.
    echo(arp, 0.75 * beat, 0.3, 0.35);
    for (size_t i = 0; i < c.b.size(); ++i) c.b[i] += arp.b[i];

    // the tune, in bell tones with a dotted-eighth echo
    struct N {
        int bar;
        double beat;
        int midi;
        double len;
    };
    const N tune[] = {
        {0, 0, 72, 2},  {0, 2, 69, 1},  {0, 3, 72, 1},  {1, 0, 74, 2},  {1, 2, 72, 1},  {1, 3, 69, 1},  {2, 0, 70, 2},
        {2, 2, 69, 1},  {2, 3, 67, 1},  {3, 0, 67, 3},  {4, 0, 72, 1},  {4, 1, 74, 1},  {4, 2, 76, 2},  {5, 0, 74, 2},
        {5, 2, 72, 2},  {6, 0, 70, 1},  {6, 1, 72, 1},  {6, 2, 74, 2},  {7, 0, 72, 4},  {8, 0, 70, 2},  {8, 2, 74, 2},
        {9, 0, 72, 2},  {9, 2, 67, 2},  {10, 0, 69, 2}, {10, 2, 72, 2}, {11, 0, 74, 3}, {11, 3, 72, 1}, {12, 0, 70, 2},
        {12, 2, 69, 2}, {13, 0, 67, 2}, {13, 2, 70, 2}, {14, 0, 72, 2}, {14, 2, 70, 1}, {14, 3, 67, 1}, {15, 0, 67, 2},
    };
    Canvas mel;
    mel.ring = true;
    mel.b.assign(c.b.size(), 0.0);
    for (auto& n : tune) {
        double f = midiHz(n.midi);
        // Notes ring 0.8 s past their written length, and longer ones decay more slowly: tau is
        // 0.5 s for one beat, 0.95 s for four.
        tone(mel, n.bar * bar + n.beat * beat, n.len * beat + 0.8, f, f, 0.11, 0.006, 0.35 + 0.15 * n.len,
             {{1, 1, 1}, {2, 0.2, 0.6}, {3.0, 0.06, 0.4}, {4.0, 0.03, 0.3}}, 0.003);
    }
    echo(mel, 0.75 * beat, 0.35, 0.4);
    for (size_t i = 0; i < c.b.size(); ++i) c.b[i] += mel.b[i];

    // gentle shaker on the off-beats
    for (int b = 0; b < 16; ++b)
        for (int k = 0; k < 4; ++k) noise(c, b * bar + (k + 0.5) * beat, 0.08, 8000, 7000, 1.5, 0.02, 0.005, 0.025, 100 + b * 4 + k);

    // Peak at about -12 dB: sits under the effects and is easy to listen to for an hour.
    double m = 1e-9;
    for (double v : c.b) m = std::max(m, std::fabs(v));
    // Shaped like finish but without its fades at both ends, which would leave a dip at the loop
    // point.
    for (double& v : c.b) v = std::tanh(v / m * 1.1) / std::tanh(1.1) * 0.25;
    return c.b;
}

}  // namespace

// Returns 2 for wrong arguments, 1 for an exception while rendering or writing, and 0 otherwise.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: synth OUT_DIR\n";
        return 2;
    }
    fs::path out = argv[1];
    try {
        for (auto& clip : clips()) {
            Canvas c;
            clip.recipe(c);
            // Trim and cut come before finish, so that the peak is measured on what is kept and
            // the closing fade falls on the real last samples.
            trimTail(c.b);
            for (const char* r : kRateLimited)
                if (std::string(r) == clip.name) cut(c.b, kRateLimitedMax);
            writeWav(out / "Sounds" / (std::string(clip.name) + ".wav"), finish(c.b, clip.peak));
        }
        // The music skips trimTail and cut, because the loop joins only at its exact length.
        writeWav(out / "Music" / "background.wav", music());
    } catch (const std::exception& e) {
        // The first failure ends the run; clips written before it stay on disk.
        std::cerr << "synth: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
