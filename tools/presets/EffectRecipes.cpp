// The effect's factory programs 1..157.
//
// The effect processes the host's input; its LFOs and sequencer are
// modulators only, and the synced ones follow the host's song position.
//
//   FIL     filter sweeps: an LFO, mostly synced, moves the cutoff of one filter type.
//   ECHO    the echo at a synced length; the " fb" types repeat through the
//           filters (vowels, AM, FM, damping), high sends run on and on.
//   EFF     the effects rack: chorus and flanging from short modulated delays,
//           phasers, rotor, tremolo and panning, pitch shifting from a delay
//           swept by a saw, loudness, lo-fi, resonators; EFF GATE chops, EFF DIST
//           distorts, EFF VOICE shifts the pitch of a voice.
//   REVERB  the reverb filter types, alone or in series, or the spring echo.
//   TIME    synced echoes: straight, dotted and triplet lengths.
//   DIST    the distortion types, some with moving drive.
//   DRUMS   for drum loops: short, punchy treatments that keep the transients
//           (gated room, ducking, pumping, widening, crushing, stutters).
//   FX      modulators, compressors, combs, phasers and special reverbs.
//   GATE    rhythmic gates: the sequencer on the volume in sixteenth patterns.
//   PAD     slow and wide: reverbs, slow synced swells and pans, moving vowels.
//
// As in the instrument's recipes, modulation that jumps goes only to filter
// types that take jumps smoothly; the biquad types get smooth shapes.

#include "Recipes.h"

#include "editions/DefaultPatches.h"

namespace presets {

namespace {

constexpr const char* kEvery = "xxxxxxxxxxxxxxxx";

// Every effect recipe starts here: everything bypassed, unity gain, no
// modulation.
Patch fx() {
    return Patch(resetpatchFX)
        .filter1("Bypass", 0.5f, 0.0f)
        .filter2("Bypass", 0.5f, 0.0f)
        .route("Filter 1")
        .dist("Bypass", 0.5f)
        .lfo1Off()
        .lfo2Off()
        .envOff()
        .stepsOff()
        .noEcho()
        .volume(0.5f)
        .dryWet(1.0f);
}

// A filter sweep: filter 1 of `type`, its cutoff moved by LFO1.
Patch sweep(const char* type, float cutoff, float reso, const char* shape, Rate rate, float depth) {
    return fx().filter1(type, cutoff, reso).lfo1("f Filter 1", shape, rate, depth);
}

// An echo at a synced length over the dry signal.
Patch delay(const char* type, const char* sync, float send) { return fx().echo(type, sync, send).volume(0.45f); }

// A short delay line on each channel (chorus, flanger, vibrato, pitch shift);
// filter 1 on the left, filter 2 on the right.
Patch delayLines(float cutoff, float dryWet) {
    return fx()
        .route("1=L 2=R")
        .filter1("Delay", cutoff, 0.0f)
        .filter2("Delay", cutoff, 0.0f)
        .dryWet(dryWet)
        .volume(dryWet >= 1.0f ? 0.5f : 0.6f);
}

// A pitch shifter: a delay swept by a free saw at `hertz`; the pitch moves by
// the factor 1 + depth * hertz / 4 (a falling saw) or 1 - depth * hertz / 4 (a rising one).
Patch shifter(float factor, float hertz, float dryWet) {
    const bool up = factor > 1.0f;
    const float depth = 4.0f * (up ? factor - 1.0f : 1.0f - factor) / hertz;
    return fx()
        .route("Filter 1")
        .filter1("Delay", 0.004f, 0.0f)
        .lfo1("f Filter 1", up ? "Saw Down" : "Saw Up", hz(hertz), depth)
        .dryWet(dryWet)
        .volume(0.55f);
}

// A rhythmic gate: the sequencer on `dest` ("Volume" chops everything,
// "Input volume" lets the filters and the echo ring on). An open step doubles
// the gain, which the volume takes back.
Patch gate(const char* dest, const char* shape, const char* sync, const char* pattern) {
    return fx().steps(dest, shape, sync, 1.0f, pattern).volume(0.36f);
}

// A reverb filter with its size and decay, filter 2 after it.
Patch reverb(const char* type, float size, float decay, float dryWet) {
    return fx().route("Filter 1->2").filter1(type, size, decay).dryWet(dryWet).volume(0.6f);
}

// Slow and wide: a pair of reverbs, one per channel (their taps differ, so the
// channels decorrelate), a slow echo, and LFOs well below a beat's rate.
Patch widePad(const char* left, const char* right, float size, float decay) {
    return reverb(left, size, decay, 0.75f).route("1=L 2=R").filter2(right, size, decay).echo("360", "BPM x0.5", 0.6f);
}

}  // namespace

std::vector<Program> effectPrograms() {
    return {
        // ---- FIL ----
        {"FIL Highpass", "a ladder high-pass swept over two beats",
         sweep("HP Moog24", 0.4f, 0.5f, "Tri", synced("2"), 0.35f).trim(2.9f)},
        {"FIL 7th reso", "a resonant two-stage low-pass swept slowly",
         sweep("LP Fat 7", 0.5f, 0.7f, "Sin", synced("8"), 0.25f).volume(0.45f).trim(6.9f)},
        {"FIL Fat LP", "a fat low-pass breathing every bar",
         sweep("LP Fat", 0.5f, 0.5f, "Tri", synced("4"), 0.25f).trim(3.9f)},
        {"FIL Tube OCT", "a low-pass an octave apart into a tube amp, swept",
         sweep("LP oct", 0.5f, 0.4f, "Sin", synced("2"), 0.2f).dist("Tube amp", 0.64f).volume(0.42f).trim(0.7f)},
        {"FIL BP dist", "a band-pass ladder swept each beat, into a hard clip",
         sweep("BP Moog", 0.5f, 0.6f, "Tri", synced("1"), 0.3f).dist("Hard clip", 0.64f).volume(0.45f).trim(1.4f)},
        {"FIL HP Fat", "a fat high-pass swept over a bar",
         sweep("HP Fat", 0.45f, 0.4f, "Sin", synced("4"), 0.25f).trim(8.9f)},
        {"FIL BP Para", "two parallel band-passes opening and closing",
         sweep("BP Para", 0.55f, 0.5f, "Tri", synced("2"), 0.2f).trim(2.9f)},
        {"FIL Notch", "a notch gliding up and down", sweep("Notch", 0.5f, 0.4f, "Sin", synced("2"), 0.3f).trim(-1.2f)},
        {"FIL Comb", "a comb swept every beat",
         sweep("Comb1", 0.6f, 0.7f, "Tri", synced("1"), 0.2f).dryWet(0.6f).volume(0.6f).trim(-7.5f)},
        {"FIL Comb Echo", "a comb in the feedback of an eighth echo",
         sweep("Comb2", 0.55f, 0.6f, "Tri", synced("4"), 0.15f)
             .echo("Simple fb", "BPM x2", 0.75f)
             .dryWet(0.6f)
             .trim(7.1f)},
        {"FIL Phaser", "a phaser swept over two beats", sweep("Phaser", 0.5f, 0.6f, "Sin", synced("2"), 0.25f)},
        {"FIL A", "the vowel 'a', its formants moving a little",
         sweep("Vocal A", 0.5f, 0.6f, "Tri", synced("2"), 0.2f).volume(0.6f)},
        {"FIL E", "the vowel 'e', its formants moving a little",
         sweep("Vocal E", 0.5f, 0.6f, "Tri", synced("2"), 0.2f).volume(0.6f).trim(-1.9f)},
        {"FIL O", "the vowel 'o', its formants moving a little",
         sweep("Vocal O", 0.5f, 0.6f, "Tri", synced("2"), 0.2f).volume(0.65f).trim(-2.7f)},
        {"FIl Vocals", "the vowel filter talking in sixteenth steps",
         fx().filter1("Vocals", 0.4f, 0.5f).steps("f Filter 1", "Sharp", "1", 0.45f, "x..x.x..xx.x..x.").volume(0.6f)},
        {"FIL analogue", "a resonant ladder low-pass swept with a sine each bar",
         sweep("LP Moog24", 0.45f, 0.65f, "Sin", synced("4"), 0.35f).trim(2.8f)},
        {"FIL lowpass 60dB", "two ladder low-passes in series, swept each two beats",
         sweep("LP Moog24", 0.5f, 0.4f, "Tri", synced("2"), 0.3f)
             .lfo1("f Filter 1&2", "Tri", synced("2"), 0.3f)
             .filter2("LP Moog24", 0.5f, 0.4f)
             .route("Filter 1->2")
             .volume(0.55f)
             .trim(2.0f)},
        {"FIL filterbeat", "a resonant ladder jumping in a sixteenth pattern",
         fx().filter1("LP Moog24", 0.35f, 0.7f)
             .steps("f Filter 1", "Exp fast", "1", 0.45f, "x.xx.x.xx.x.x.xx")
             .trim(3.2f)},

        // ---- ECHO ----
        {"ECHO chillout", "a soft dotted echo, left and right, darkened",
         delay("Left-Right", "BPM x1.5", 0.78f).filter1("LP 30dB", 0.75f, 0.2f).trim(1.6f)},
        {"ECHO formants", "an echo repeating through the vowel 'a'",
         delay("Simple fb", "BPM x1", 0.7f).filter1("Vocal A", 0.5f, 0.5f).dryWet(0.6f).volume(0.55f).trim(0.5f)},
        {"ECHO formants 2", "an eighth echo through drifting vowels",
         delay("Left-Right fb", "BPM x2", 0.7f)
             .filter1("Vocals", 0.5f, 0.5f)
             .lfo1("f Filter 1", "Tri", synced("4"), 0.25f)
             .dryWet(0.6f)
             .volume(0.55f)
             .trim(0.6f)},
        {"ECHO AM", "an echo whose repeats are ring-modulated",
         delay("Simple fb", "BPM x1.5", 0.8f).filter1("AM", 0.4f, 0.6f).dryWet(0.6f).volume(0.55f).trim(1.5f)},
        {"ECHO FM1", "an echo repeating through the FM filter",
         delay("Left-Right fb", "BPM x1", 0.8f).filter1("FM Sine", 0.4f, 0.3f).dryWet(0.6f).volume(0.6f)},
        {"ECHO FM2", "an eighth echo through the FM triangle filter",
         delay("L-M-R fb", "BPM x2", 0.82f).filter1("FM Tri", 0.5f, 0.4f).dryWet(0.6f).volume(0.6f)},
        {"ECHO endless", "a quarter echo that hardly dies", delay("Simple", "BPM x1", 0.97f).volume(0.4f).trim(-3.0f)},
        {"ECHO endless 2", "a left-right eighth echo that hardly dies",
         delay("Left-Right", "BPM x2", 0.97f).volume(0.4f).trim(-3.3f)},
        {"ECHO endless 3", "a dotted three-way echo that hardly dies",
         delay("L-M-R", "BPM x1.5", 0.96f).volume(0.4f).trim(-1.3f)},
        {"ECHO endless 4", "a 360 echo that hardly dies, darkening",
         delay("360 fb", "BPM x1", 0.95f).filter1("LP 30dB", 0.72f, 0.1f).volume(0.42f).trim(1.9f)},
        {"ECHO endless 5", "a rear echo of two beats that hardly dies",
         delay("360 Rear", "BPM x0.5", 0.96f).volume(0.4f).trim(2.0f)},
        {"ECHO endless 6", "a triplet echo through a high-pass, hardly dying",
         delay("Rear-Front fb", "BPM x3", 0.94f).filter1("HP 30dB", 0.3f, 0.2f).volume(0.42f).trim(6.0f)},
        {"ECHO damp", "a quarter echo losing its highs on each repeat",
         delay("Simple fb", "BPM x1", 0.88f).filter1("LP Moog24", 0.55f, 0.1f).dryWet(0.6f).volume(0.6f).trim(-3.3f)},
        {"ECHO AM2", "a dotted echo ring-modulated a little faster",
         delay("Left-Right fb", "BPM x1.5", 0.82f).filter1("AM", 0.55f, 0.5f).dryWet(0.6f).volume(0.55f)},
        {"ECHO time", "a quarter echo whose length drifts with a slow LFO",
         delay("Left-Right", "BPM x1", 0.8f).lfo1("Delaytime", "Sin", hz(0.2f), 0.1f).trim(1.4f)},

        // ---- EFF ----
        {"EFF chorus", "two short delays moving against each other over the dry signal",
         delayLines(0.06f, 0.5f).lfo1("f Filter 1+&2-", "Sin", hz(0.8f), 0.008f).trim(0.5f)},
        {"EFF ensemble3", "three-voice ensemble: slow and quick delay motion",
         delayLines(0.05f, 0.55f)
             .lfo1("f Filter 1+&2-", "Sin", hz(0.5f), 0.01f)
             .lfo2("f Filter 1&2", "Tri", hz(5.5f), 0.002f)
             .trim(1.1f)},
        {"EFF ensemble", "ensemble: two delays, a slow and a quick motion",
         delayLines(0.08f, 0.5f)
             .lfo1("f Filter 1+&2-", "Tri", hz(0.35f), 0.012f)
             .lfo2("f Filter 1&2", "Sin", hz(4.0f), 0.0015f)},
        {"EFF dub delay", "a dotted echo whose repeats lose lows and highs, warmed, drifting",
         delay("Simple fb", "BPM x1.5", 0.88f)
             .route("Filter 1->2")
             .filter1("LP Moog24", 0.55f, 0.3f)
             .filter2("HP Moog24", 0.3f, 0.1f)
             .lfo1("f Filter 1", "Sin", hz(0.1f), 0.1f)
             .dist("Tube amp", 0.6f)
             .dryWet(0.6f)
             .volume(0.5f)
             .trim(5.6f)},
        {"EFF stereo flanger", "very short delays swept against each other, with the dry signal",
         delayLines(0.012f, 0.5f).lfo1("f Filter 1+&2-", "Tri", hz(0.2f), 0.008f)},
        {"EFF stereo phaser", "phasers on the two channels, sweeping against each other",
         fx().route("1=L 2=R")
             .filter1("Phaser", 0.5f, 0.5f)
             .filter2("Phaser", 0.5f, 0.5f)
             .lfo1("f Filter 1+&2-", "Tri", hz(0.3f), 0.2f)},
        {"EFF phaser", "a phaser swept by a slow sine",
         fx().filter1("Phaser", 0.45f, 0.7f).lfo1("f Filter 1", "Sin", hz(0.5f), 0.3f)},
        {"EFF rotor", "a rotating speaker: quick panning and a Doppler wobble",
         delayLines(0.02f, 1.0f)
             .lfo1("Panning", "Sin", hz(6.0f), 0.4f)
             .lfo2("f Filter 1+&2-", "Sin", hz(6.0f), 0.0025f)},
        {"EFF vibrato", "a delay wobbled by a sine: pitch vibrato",
         delayLines(0.006f, 1.0f).lfo1("f Filter 1&2", "Sin", hz(5.5f), 0.003f)},
        {"EFF tremolo", "the volume pulsing with a sine",
         fx().lfo1("Volume", "Sin", hz(5.0f), 0.7f).volume(0.5f).trim(-1.1f)},
        {"EFF panning", "the sound panned left and right every beat",
         fx().lfo1("Panning", "Sin", synced("1"), 0.8f).trim(-3.5f)},
        {"EFF pitchshift up", "shifted up a fourth", shifter(1.335f, 10.0f, 1.0f).trim(-1.5f)},
        {"EFF pitchshift wild", "one voice up an octave, one down, over the dry signal",
         shifter(2.0f, 12.0f, 0.5f)
             .route("Filter 1+2")
             .filter2("Delay", 0.004f, 0.0f)
             .lfo2("f Filter 2", "Saw Up", hz(9.0f), 4.0f * 0.5f / 9.0f)
             .trim(5.0f)},
        {"EFF pitchshift down", "shifted down a fifth", shifter(0.667f, 10.0f, 1.0f).trim(-2.0f)},
        {"EFF harmonizer", "a fifth above mixed with the dry signal", shifter(1.498f, 10.0f, 0.5f).trim(2.5f)},
        {"EFF loudness", "lows and highs lifted, gently compressed",
         fx().route("Filter 1->2")
             .filter1("Lo shelf", 0.25f, 0.6f)
             .filter2("Hi shelf", 0.85f, 0.5f)
             .dist("Compressor", 0.6f)
             .volume(0.5f)
             .trim(0.8f)},
        {"EFF resample", "the sample rate lowered and slowly moving",
         fx().filter1("Resample", 0.55f, 0.0f).lfo1("f Filter 1", "Tri", synced("4"), 0.12f)},
        {"EFF bitcrush", "crushed to a few bits", fx().dist("Bitcrush", 0.5f).volume(0.42f)},
        {"EFF digital loFi", "lower sample rate and fewer bits",
         fx().filter1("Resample", 0.6f, 0.0f).dist("Bitcrush", 0.4f).volume(0.45f).trim(-1.7f)},
        {"EFF loFi", "band-limited, warm and wobbling like a worn tape",
         fx().route("Filter 1->2")
             .filter1("LP 30dB", 0.62f, 0.2f)
             .filter2("HP 30dB", 0.25f, 0.1f)
             .lfo1("f Filter 1", "Sin", hz(0.5f), 0.02f)
             .dist("Tube amp", 0.62f)
             .volume(0.5f)},
        {"EFF resonator rand", "a resonator jumping to random pitches on eighths",
         fx().filter1("Resonator", 0.35f, 0.7f)
             .lfo1("f Filter 1", "Random", synced("1/2"), 0.2f)
             .dryWet(0.5f)
             .volume(1.0f)},
        {"EFF stereo resonator", "two resonators a few tones apart, one per channel",
         fx().route("1=L 2=R")
             .filter1("Resonator", 0.35f, 0.75f)
             .filter2("Resonator", 0.42f, 0.75f)
             .dryWet(0.5f)
             .volume(1.0f)},
        {"EFF robotize", "a low comb and a ring modulator: a robot voice",
         fx().route("Filter 1->2").filter1("Comb1", 0.05f, 0.85f).filter2("AM", 0.4f, 0.8f).volume(0.55f).trim(4.6f)},
        {"EFF GATE trance soft", "a soft sixteenth trance gate",
         gate("Volume", "Softer", "1", "xx.xx.xx.xx.x.x.").trim(0.8f)},
        {"EFF GATE trance exp", "a trance gate whose steps decay",
         gate("Volume", "Exp faster", "1", "x.xxx.xxx.x.xx.x").trim(1.4f)},
        {"EFF GATE trance med", "a medium-soft trance gate",
         gate("Volume", "Soft", "1", "x.xx.xx.x.xx.xx.").trim(1.1f)},
        {"EFF GATE trance saw", "every sixteenth fading out like a saw",
         gate("Volume", "Ramp down", "1", kEvery).trim(0.9f)},
        {"EFF GATE echo 1", "a sixteenth gate on the input, a dotted echo after it",
         gate("Input volume", "Sharp", "1", "x.x.xx.x.xx.x.x.").echo("Left-Right", "BPM x1.5", 0.72f).trim(0.7f)},
        {"EFF GATE echo 2", "an eighth gate on the input, an eighth echo",
         gate("Input volume", "Sharp", "2", "x.xxx.x.x.xxx.x.").echo("L-M-R", "BPM x2", 0.72f).trim(1.1f)},
        {"EFF GATE echo 3", "a decaying gate on the input, a triplet echo",
         gate("Input volume", "Exp fast", "1", "x..x..x.x..x..x.").echo("360", "BPM x3", 0.75f).trim(2.9f)},
        {"EFF GATE reverb", "a large reverb chopped in sixteenths",
         gate("Volume", "Sharp", "1", "x.x.xxx.x.x.xxx.")
             .route("Filter 1->2")
             .filter1("Reverb big1", 0.7f, 0.8f)
             .trim(6.7f)},
        {"EFF GATE verb 2", "the input gated into a medium reverb that rings on",
         gate("Input volume", "Sharp", "1", "xx.x.xx.xx.x.xx.")
             .route("Filter 1->2")
             .filter1("Reverb med1", 0.6f, 0.7f)
             .trim(2.6f)},
        {"EFF GATE melody echo", "a resonator playing a melody in sixteenths, chopped, with an echo",
         fx().filter1("Resonator", 0.3f, 0.75f)
             .steps("f Filter 1", "Sharpest", "1", 0.2f, "x..x.x..x.xx.x..")
             .lfo1("Volume", "Square", synced("1/4"), 0.8f)
             .echo("Left-Right", "BPM x1.5", 0.7f)
             .dryWet(0.8f)
             .volume(0.55f)
             .trim(8.8f)},
        {"EFF GATE echo 4", "a pulse gate on the input into a long rear echo",
         gate("Input volume", "Pulse", "1", "x.x.x.x.xx.x.x.x").echo("360 Rear", "BPM x0.66", 0.75f).trim(2.9f)},
        {"EFF DIST echo1", "tube drive with a dotted echo",
         fx().dist("Tube amp", 0.7f).echo("Left-Right", "BPM x1.5", 0.7f).volume(0.38f).trim(-1.3f)},
        {"EFF DIST", "hard clipping, darkened",
         fx().filter1("LP Moog24", 0.7f, 0.2f).dist("Hard clip", 0.6f).volume(0.4f).trim(1.3f)},
        {"EFF DIST echo 2", "presence drive with an eighth 360 echo",
         fx().dist("Presence", 0.7f).echo("360", "BPM x2", 0.7f).volume(0.35f).trim(-1.6f)},
        {"EFF DIST waveshaper", "a sine waveshaper folding the peaks",
         fx().dist("Waveshape", 0.45f).volume(0.42f).trim(10.7f)},
        {"EFF VOICE devil2", "an octave down, thickened with a tube",
         shifter(0.5f, 10.0f, 1.0f).dist("Tube amp", 0.62f).volume(0.5f).trim(-2.2f)},
        {"EFF VOICE devil1", "a fourth down, darkened",
         shifter(0.749f, 10.0f, 1.0f).route("Filter 1->2").filter2("LP Moog24", 0.55f, 0.3f)},
        {"EFF VOICE devil3", "a fifth down singing 'o'",
         shifter(0.667f, 8.0f, 1.0f).route("Filter 1->2").filter2("Vocal O", 0.45f, 0.5f).volume(0.65f).trim(-2.0f)},
        {"EFF VOICE witch", "a fifth up, thin and nasal",
         shifter(1.498f, 10.0f, 1.0f).route("Filter 1->2").filter2("BP 15dB", 0.65f, 0.4f).trim(-2.5f)},
        {"EFF VOICE pitchverb", "an octave up into a large reverb",
         shifter(2.0f, 12.0f, 0.6f).route("Filter 1->2").filter2("Reverb big2", 0.7f, 0.8f).trim(2.8f)},
        {"EFF VOICE pitchverb2", "a fourth down into a medium reverb",
         shifter(0.749f, 10.0f, 0.6f).route("Filter 1->2").filter2("Reverb med2", 0.6f, 0.7f).trim(3.6f)},
        {"EFF VOICE devil4", "a major sixth down through a comb",
         shifter(0.595f, 10.0f, 1.0f).route("Filter 1->2").filter2("Comb2", 0.6f, 0.5f).trim(3.7f)},

        // ---- REVERB ----
        {"REVERB 3", "a medium hall, its highs rolled off",
         reverb("Reverb med1", 0.6f, 0.7f, 0.5f).filter2("LP 30dB", 0.75f, 0.1f).trim(2.6f)},
        {"REVERB 4", "a second medium hall, thinned",
         reverb("Reverb med2", 0.65f, 0.7f, 0.5f).filter2("HP 30dB", 0.25f, 0.1f).trim(4.0f)},
        {"REVERB spring", "a spring: short springy echoes repeating through a low-pass",
         fx().echo("Spring fb", "BPM x2", 0.96f)
             .filter1("LP 30dB", 0.65f, 0.3f)
             .dryWet(0.7f)
             .volume(0.55f)
             .trim(-2.4f)},
        {"REVERB huge", "two large halls in series and a slow echo",
         reverb("Reverb big1", 0.95f, 0.9f, 0.5f)
             .filter2("Reverb big2", 0.9f, 0.85f)
             .echo("360", "BPM x0.5", 0.6f)
             .trim(2.1f)},
        {"REVERB big", "a large hall",
         reverb("Reverb big2", 0.85f, 0.85f, 0.5f).filter2("LP 30dB", 0.8f, 0.1f).trim(2.3f)},
        {"REVERB med", "a medium room", reverb("Reverb med1", 0.6f, 0.7f, 0.4f).trim(3.3f)},
        {"REVERB small", "a small room", reverb("Reverb small1", 0.4f, 0.6f, 0.35f).trim(4.8f)},
        {"REVERB morph", "a hall whose size morphs slowly",
         reverb("Reverb big1", 0.6f, 0.8f, 0.5f).lfo1("f Filter 1", "Tri", hz(0.1f), 0.25f).trim(3.0f)},
        {"REVERB damped", "a medium hall, dark",
         reverb("Reverb med2", 0.6f, 0.75f, 0.5f).filter2("LP Moog24", 0.45f, 0.2f).trim(3.2f)},
        {"REVERB glass", "a small bright room with a glassy ring",
         reverb("Reverb small2", 0.7f, 0.9f, 0.5f).filter2("PEQ+tight", 0.85f, 0.5f).trim(7.0f)},

        // ---- TIME ----
        {"TIME 1", "a quarter-note echo", delay("Simple", "BPM x1", 0.8f).trim(0.9f)},
        {"TIME 2", "an eighth-note echo bouncing left and right", delay("Left-Right", "BPM x2", 0.82f).trim(0.5f)},
        {"TIME 3", "a quarter-triplet echo across three places", delay("L-M-R", "BPM x1.66", 0.8f).trim(0.8f)},
        {"TIME shuffle", "a dotted-eighth echo: a shuffle", delay("Left-Right", "BPM x1.5", 0.82f).trim(1.0f)},
        {"TIME shuffle2", "an eighth-triplet echo all around, thinned",
         delay("360", "BPM x3", 0.82f).filter1("HP 30dB", 0.3f, 0.1f).trim(5.3f)},

        // ---- DIST ----
        {"DIST Glitched", "crushed bits and a sample rate jumping in sixteenths",
         fx().filter1("Resample", 0.6f, 0.0f)
             .dist("Bitcrush", 0.6f)
             .lfo1("Drive", "Random", synced("1/4"), 0.3f)
             .volume(0.42f)},
        {"DIST HeavyPresence", "thinned, then driven hard into the presence shaper",
         fx().filter1("HP 30dB", 0.3f, 0.2f).dist("Presence", 0.85f).volume(0.3f).trim(4.6f)},
        {"DIST LowClean", "a warm, mild tube drive under a low-pass",
         fx().filter1("LP Moog24", 0.55f, 0.2f).dist("Tube amp", 0.6f).volume(0.5f)},
        {"DIST Modulated", "a hard clip whose drive swells every beat",
         fx().filter1("BP Moog", 0.55f, 0.3f)
             .dist("Hard clip", 0.5f)
             .lfo1("Drive", "Tri", synced("1"), 0.8f)
             .volume(0.45f)
             .trim(6.2f)},

        // ---- DRUMS ----
        {"DRUMS 80sEnhancer", "a bright small room, gated shut on the last sixteenth of every beat",
         reverb("Reverb small2", 0.6f, 0.8f, 0.6f)
             .filter2("Hi shelf", 0.75f, 0.5f)
             .steps("Volume", "Sharp", "1", 1.0f, "xxx.xxx.xxx.xxx.")
             .volume(0.45f)
             .trim(5.9f)},
        {"DRUMS AlienDuck", "a vowel filter that ducks under every hit",
         fx().filter1("Vocals", 0.5f, 0.6f).env("f Filter 1", 0.7f, -0.05f).volume(0.65f).trim(-1.1f)},
        {"DRUMS BothSides", "the right channel delayed a few milliseconds: wide",
         fx().route("1=L 2=R").filter1("Bypass", 0.5f, 0.0f).filter2("Delay", 0.05f, 0.0f)},
        {"DRUMS Combienator", "a comb swept in time with the beat",
         fx().filter1("Comb2", 0.6f, 0.7f)
             .lfo1("f Filter 1", "Tri", synced("1"), 0.15f)
             .dryWet(0.6f)
             .volume(0.6f)
             .trim(6.0f)},
        {"DRUMS EnJ010101Y", "a ladder opening in a binary sixteenth pattern, crushed",
         fx().filter1("LP Moog24", 0.45f, 0.5f)
             .steps("f Filter 1", "Sharpest", "1", 0.3f, "x.x..x.x.xx.x..x")
             .dist("Bitcrush", 0.4f)
             .volume(0.45f)
             .trim(0.5f)},
        {"DRUMS FouronFour", "pumping on every beat",
         fx().lfo1("Volume", "Saw Up", synced("1"), 0.9f).volume(0.55f).trim(-3.0f)},
        {"DRUMS FreqSwing", "a band-pass swinging in dotted sixteenths",
         fx().filter1("BP Moog", 0.5f, 0.5f)
             .steps("f Filter 1", "Sharp", "2/3", 0.25f, "x.x.xx.x.x.xx.x.")
             .dryWet(0.7f)
             .volume(0.6f)
             .trim(4.0f)},
        {"DRUMS Grinder", "thinned and wave-folded: grinding",
         fx().filter1("HP Moog24", 0.3f, 0.3f).dist("Wavewrap", 0.6f).volume(0.35f).trim(3.8f)},
        {"DRUMS Grinder-II", "squared, its drive jumping in sixteenths",
         fx().filter1("LP Moog24", 0.6f, 0.5f)
             .dist("Square", 0.15f)
             .lfo1("Drive", "Random", synced("1/4"), 0.5f)
             .volume(0.4f)
             .trim(-1.4f)},
        {"DRUMS Highs", "only the highs, lifted: hats and snares",
         fx().route("Filter 1->2")
             .filter1("HP Moog24", 0.55f, 0.3f)
             .filter2("Hi shelf", 0.8f, 0.5f)
             .volume(0.6f)
             .trim(-4.4f)},
        {"DRUMS SweeperVerb", "a medium room under a low-pass sweeping each bar",
         reverb("Reverb med1", 0.55f, 0.6f, 0.5f)
             .filter2("LP Moog24", 0.6f, 0.3f)
             .lfo1("f Filter 2", "Tri", synced("4"), 0.3f)
             .trim(2.4f)},
        {"DRUMS KickSnare2", "the lows lifted and the snare's body peaked",
         fx().route("Filter 1->2")
             .filter1("Lo shelf", 0.2f, 0.8f)
             .filter2("PEQ+wide", 0.45f, 0.5f)
             .volume(0.45f)
             .trim(-2.9f)},
        {"DRUMS KickSnare", "the hats rolled off, kick and snare thickened",
         fx().filter1("LP Moog24", 0.45f, 0.4f).dist("Tube amp", 0.62f).volume(0.5f).trim(-0.7f)},
        {"DRUMS Lowquality", "a low sample rate, a low-pass and few bits",
         fx().route("Filter 1->2")
             .filter1("Resample", 0.45f, 0.0f)
             .filter2("LP 30dB", 0.6f, 0.1f)
             .dist("Bitcrush", 0.5f)
             .volume(0.45f)
             .trim(-1.3f)},
        {"DRUMS MovingNotch", "a ladder notch gliding every two beats",
         fx().filter1("Notc Moog", 0.5f, 0.6f).lfo1("f Filter 1", "Tri", synced("2"), 0.3f).trim(-1.5f)},
        {"DRUMS Phase2Phase", "phasers on the two channels moving against each other over a bar",
         fx().route("1=L 2=R")
             .filter1("Phaser", 0.45f, 0.5f)
             .filter2("Phaser", 0.55f, 0.5f)
             .lfo1("f Filter 1+&2-", "Tri", synced("4"), 0.25f)},
        {"DRUMS PumpPhaser", "a slow phaser pumping on every beat",
         fx().filter1("Phaser", 0.5f, 0.6f)
             .lfo1("Volume", "Saw Up", synced("1"), 0.8f)
             .lfo2("f Filter 1", "Tri", hz(0.2f), 0.2f)
             .volume(0.55f)
             .trim(-3.1f)},
        {"DRUMS ReSampled", "the sample rate rising and falling in sixteenths",
         fx().filter1("Resample", 0.5f, 0.0f).steps("f Filter 1", "Triangle", "1", 0.2f, "x..x.x..x..x.xx.")},
        {"DRUMS Resonator", "a resonator ringing beside the drums",
         fx().filter1("Resonator", 0.32f, 0.7f).lfo2("f Filter 1", "Tri", hz(0.1f), 0.05f).dryWet(0.5f).volume(1.0f)},
        {"DRUMS RollinGlitch", "thirty-second chops rolling in a sixteenth echo",
         gate("Input volume", "Sharp", "1/2", "xx.x.xx.x.x.xx.x").echo("Simple", "BPM x4", 0.9f).volume(0.35f)},
        {"DRUMS ScratchRoll", "a delay swept back and forth: a scratch, with a sixteenth echo",
         delayLines(0.02f, 1.0f)
             .lfo1("f Filter 1&2", "Tri", synced("1/2"), 0.05f)
             .echo("Simple", "BPM x4", 0.7f)
             .volume(0.45f)
             .trim(1.4f)},
        {"DRUMS StaticAttack", "thinned and clipped beside the dry drums: more attack",
         fx().filter1("HP Moog24", 0.35f, 0.3f).dist("Hard clip", 0.55f).dryWet(0.5f).volume(0.45f).trim(12.2f)},
        {"DRUMS Chatter", "chopped in a thirty-second pattern through a band-pass",
         gate("Volume", "Sharpest", "1/2", "xx.x.xx.x.x.xx.x")
             .filter1("BP Moog", 0.55f, 0.3f)
             .volume(0.55f)
             .trim(1.0f)},

        // ---- FX ----
        {"FX AModulator", "a ring modulator drifting in rate",
         fx().filter1("AM", 0.45f, 0.9f).lfo1("f Filter 1", "Tri", hz(0.2f), 0.1f).volume(0.6f).trim(-2.0f)},
        {"FX BitReduct", "fewer bits, more and fewer over a bar",
         fx().dist("Bitcrush", 0.6f).lfo1("Drive", "Tri", synced("4"), 0.5f).volume(0.42f)},
        {"FX CompressorFast", "the compressor pulling the peaks down",
         fx().dist("Compressor", 0.45f).volume(0.75f).trim(-3.8f)},
        {"FX CompressorSlow", "the compressor's threshold lowered slowly as the level rises",
         fx().dist("Compressor", 0.7f).env("Drive", 0.0f, -0.03f).volume(0.7f).trim(-5.9f)},
        {"FX DeepComb", "a five-tap comb with long delays, darkened",
         fx().route("Filter 1->2")
             .filter1("Comb5", 0.3f, 0.75f)
             .filter2("LP Moog24", 0.6f, 0.2f)
             .volume(0.6f)
             .trim(-3.0f)},
        {"FX DistModulator", "a hard clip whose drive wobbles",
         fx().dist("Hard clip", 0.5f).lfo1("Drive", "Sin", hz(3.0f), 0.8f).volume(0.42f).trim(1.5f)},
        {"FX LightVerb", "a little small room", reverb("Reverb small1", 0.5f, 0.5f, 0.35f).trim(3.2f)},
        {"FX LowPhaser", "a phaser in the low range, the lows lifted",
         fx().route("Filter 1->2")
             .filter1("Phaser", 0.3f, 0.6f)
             .filter2("Lo shelf", 0.3f, 0.5f)
             .lfo1("f Filter 1", "Tri", hz(0.2f), 0.1f)
             .trim(-5.3f)},
        {"FX MetalicPhaser", "a sharp phaser into a comb: metallic",
         fx().route("Filter 1->2")
             .filter1("Phaser", 0.6f, 0.75f)
             .filter2("Comb1", 0.7f, 0.5f)
             .lfo1("f Filter 1", "Sin", hz(0.3f), 0.15f)
             .trim(-7.8f)},
        {"FX ModulatorVocode", "the vowel filter stepping through vowels in sixteenths",
         fx().filter1("Vocals2", 0.45f, 0.6f).steps("f Filter 1", "Sharp", "1", 0.4f, "x.x.xx.x..x.xx.x").volume(0.6f)},
        {"FX MoreBass", "the lows lifted and warmed",
         fx().route("Filter 1->2")
             .filter1("Lo shelf", 0.25f, 1.0f)
             .filter2("LP Moog24", 0.6f, 0.3f)
             .dist("Tube amp", 0.6f)
             .volume(0.42f)
             .trim(-1.6f)},
        {"FX Phaser2", "phasers on the two channels moving against each other every two beats",
         fx().route("1=L 2=R")
             .filter1("Phaser", 0.5f, 0.7f)
             .filter2("Phaser", 0.5f, 0.7f)
             .lfo1("f Filter 1+&2-", "Tri", synced("2"), 0.2f)},
        {"FX Phaser3", "a phaser moving softly in quarter steps",
         fx().filter1("Phaser", 0.45f, 0.6f).steps("f Filter 1", "Softest", "4", 0.25f, "x.x.x.x.x.x.x.x.")},
        {"FX Phaser", "two phasers in series on a slow sine: deep",
         fx().route("Filter 1->2")
             .filter1("Phaser", 0.5f, 0.7f)
             .filter2("Phaser", 0.56f, 0.7f)
             .lfo1("f Filter 1&2", "Sin", hz(0.4f), 0.2f)},
        {"FX VacuumVerb", "a large hall without lows, compressed",
         reverb("Reverb big1", 0.8f, 0.85f, 0.7f)
             .filter2("HP 30dB", 0.45f, 0.2f)
             .dist("Compressor", 0.65f)
             .volume(1.0f)},

        // ---- GATE ----
        {"GATE Classic-1", "a gate on the eighths", gate("Volume", "Sharp", "1", "x.x.x.x.x.x.x.x.").trim(1.2f)},
        {"GATE Classic-2", "a gate: two sixteenths on, one off",
         gate("Volume", "Sharp", "1", "xx.xx.xx.xx.xx.x").trim(0.8f)},
        {"GATE Classic-3", "a hard gate: three on, one off", gate("Volume", "Sharpest", "1", "x.xxx.xxx.xxx.x.")},
        {"GATE Classic-4", "a gate in eighths over two bars", gate("Volume", "Sharp", "2", "x.x.xxx.x.x.xxx.")},
        {"GATE DeepFast", "a fast thirty-second gate under a low-pass",
         gate("Volume", "Sharp", "1/2", "x.x.xx.xx.x.xx.x").filter1("LP Moog24", 0.42f, 0.4f).volume(0.5f).trim(-1.9f)},
        {"GATE ResRain", "decaying sixteenth gates dripping through a resonator",
         gate("Volume", "Exp fast", "1", kEvery)
             .filter1("Resonator", 0.35f, 0.7f)
             .dryWet(0.5f)
             .volume(0.8f)
             .trim(2.1f)},
        {"GATE Runnin2", "a running sixteenth pulse gate with an echo",
         gate("Volume", "Pulse", "1", kEvery).echo("360", "BPM x4", 0.7f)},
        {"GATE SimpleHP", "a sixteenth gate on a high-passed signal",
         gate("Volume", "Sharp", "1", "x.xx.x.xx.x.xx.x").filter1("HP Moog24", 0.45f, 0.3f).volume(0.55f).trim(-1.5f)},
        {"GATE Trance-1", "a soft trance gate", gate("Volume", "Softer", "1", "xx.xxx.xx.xxx.x.").trim(0.7f)},
        {"GATE Trance-2", "a trance gate with decaying sixteenths",
         gate("Volume", "Exp faster", "1", kEvery).trim(1.4f)},
        {"GATE Trance-3", "a gentle trance gate on the input, a room after it",
         gate("Input volume", "Soft", "1", "xx.x.xxx.x.xx.xx")
             .route("Filter 1->2")
             .filter1("Reverb small1", 0.45f, 0.5f)
             .trim(6.0f)},
        {"GATE Trance-4", "a decaying trance gate with an echo",
         gate("Volume", "Exp med", "1", "x.x.xx.xx.x.x.xx").echo("Left-Right", "BPM x1.5", 0.65f).trim(0.8f)},

        // ---- PAD ----
        {"PAD LeftRight Swell", "slow swells panning left and right over two bars",
         widePad("Reverb med1", "Reverb med2", 0.6f, 0.7f)
             .lfo1("Panning", "Sin", synced("8"), 1.0f)
             .lfo2("Volume", "Sin", synced("4"), 0.6f)
             .trim(-3.1f)},
        {"PAD MoonDive", "a low-pass diving over four bars into a large hall, drifting across",
         fx().route("Filter 1->2")
             .filter1("LP Moog24", 0.7f, 0.4f)
             .filter2("Reverb big2", 0.8f, 0.85f)
             .lfo1("f Filter 1", "Saw Down", synced("16"), 0.4f)
             .lfo2("Panning", "Sin", synced("8"), 0.6f)
             .dryWet(0.8f)
             .echo("360", "BPM x0.5", 0.6f)
             .volume(0.6f)
             .trim(0.1f)},
        {"PAD Mountain", "two large halls and a two-beat echo, their size drifting",
         widePad("Reverb big1", "Reverb big2", 0.85f, 0.85f).lfo1("f Filter 1&2", "Sin", hz(0.07f), 0.1f).trim(-0.1f)},
        {"PAD Multiswells", "the sound swelling in and out every two beats, in a hall",
         widePad("Reverb big2", "Reverb big1", 0.7f, 0.8f)
             .steps("Volume", "Softest", "4", 0.8f, "x.x.x.x.x.x.x.x.")
             .trim(-1.7f)},
        {"PAD RhythmicPanned", "eighths thrown left and right into a room",
         widePad("Reverb med2", "Reverb med1", 0.55f, 0.6f).lfo1("Panning", "Square", synced("1/2"), 0.8f).trim(-3.4f)},
        {"PAD Shutter-Gate", "a large hall opened and shut in eighths",
         widePad("Reverb small1", "Reverb small2", 0.7f, 0.8f)
             .steps("Volume", "Sharp", "1", 1.0f, "x.x.x.x.x.x.x.x.")
             .volume(0.5f)
             .trim(0.4f)},
        {"PAD Vocal Four", "'a' left, 'o' right, the vowels moving against each other, in a hall",
         fx().route("1=L 2=R")
             .filter1("Vocal A", 0.5f, 0.6f)
             .filter2("Vocal O", 0.5f, 0.6f)
             .lfo1("f Filter 1+&2-", "Sin", synced("8"), 0.3f)
             .echo("360", "BPM x0.5", 0.7f)
             .volume(0.65f)
             .trim(-2.5f)},
        {"PAD Vocal Three", "'e' left, 'i' right, swaying slowly, with a long echo",
         fx().route("1=L 2=R")
             .filter1("Vocal E", 0.5f, 0.6f)
             .filter2("Vocal I", 0.5f, 0.6f)
             .lfo1("f Filter 1+&2-", "Tri", hz(0.15f), 0.3f)
             .echo("Left-Right", "BPM x0.66", 0.7f)
             .volume(0.6f)
             .trim(-6.7f)},
        {"PAD Vocal Two", "the vowel filter drifting slowly into a large hall",
         fx().route("Filter 1->2")
             .filter1("Vocals", 0.5f, 0.6f)
             .filter2("Reverb big2", 0.75f, 0.8f)
             .lfo1("f Filter 1", "Sin", hz(0.1f), 0.35f)
             .dryWet(0.8f)
             .echo("360", "BPM x0.5", 0.6f)
             .volume(0.65f)
             .trim(2.9f)},
        {"PAD Vocal", "the second vowel filter drifting slowly, with a 360 echo",
         fx().filter1("Vocals2", 0.5f, 0.6f)
             .lfo1("f Filter 1", "Tri", hz(0.12f), 0.3f)
             .lfo2("Panning", "Sin", hz(0.09f), 0.5f)
             .echo("360", "BPM x1", 0.72f)
             .volume(0.6f)},
    };
}

}  // namespace presets
