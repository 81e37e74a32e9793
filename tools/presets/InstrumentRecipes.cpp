// The instrument's factory programs 1..158.
//
// Every program plays the oscillator bank: LFO1 (and in some programs LFO2)
// runs free into an Input destination, so each held note sounds one voice of
// its shape at `pitch` times the note's pitch. What is left of the LFOs, the
// sequencer and the envelope follower shapes the sound:
//
//   SYN   one or two oscillators through one or two filters, gently moved by
//         LFO2, the follower or a one-shot of the sequencer; echo for space.
//   LD    bright leads: open filters, a little vibrato or drive, a synced echo.
//   PAD   slow and wide: a free LFO2 moves the filters in well under a hertz,
//         the two filters split the channels or the echo spreads them.
//   SEQ   the sequencer plays a pattern at a synced rate (16ths, 32nds,
//         8ths, dotted 16ths) on the cutoff, the input volume or the pitch.
//   DRUM  short hits: a sequencer step with a fast decay opens the input once
//         per note, a synced falling saw on the pitch makes the drop of a kick.
//   ATM   noises and drones, moved by slow or random LFOs, with reverbs.
//   FX    sweeps, zaps, sirens and machines: LFO2 or the sequencer on the pitch.
//
// Modulation that jumps (square, random, saw and decaying shapes, sharp steps)
// goes to filters that take jumps smoothly: the ladders, the state-variable
// types, the vowels, the combs and delays. The biquad types are moved only
// by smooth shapes and by modest amounts.

#include "Recipes.h"

#include "editions/DefaultPatches.h"

namespace presets {

namespace {

// Step pattern for the sequencer, sixteen characters with one for each step: an x plays its step
// and a dot rests. With every step set, the rhythm comes from the sync rate alone, so "1" gives
// sixteenths, "1/2" thirty-seconds and "1/4", as in "ATM Zipper", sixty-fourths. The programs pair
// it with the "Random" step shape for a new value on each step, and with plucked or ramped shapes
// for an even pulse. A pattern written out by hand should keep the same sixteen characters, so
// that its groups still line up with the beats.
constexpr const char* kEvery = "xxxxxxxxxxxxxxxx";
// Plays the first step and rests on the other fifteen, which turns the sequencer into a one-shot
// envelope for the note. How long that step lasts depends on the sync rate passed beside it:
// `drum` uses "1", so the step is a sixteenth, while "SYN Attackmode", "SYN eguitar" and "FX
// echolot" use "4", so it spans four sixteenths, a whole beat. Setting a second x here would
// strike every sound built by `drum` twice, except those programs that replace the steps with
// their own.
constexpr const char* kFirst = "x...............";

// Every instrument recipe starts here: one saw into a ladder low-pass, and no
// modulation, distortion or echo.
Patch synth(const char* shape, float pitch, float cutoff = 0.6f, float reso = 0.3f) {
    // The base for the other helpers as well as for the SYN programs. Each call in the chain sets
    // one section, and a later call for the same section replaces the earlier one, which is how
    // helpers and programs override these values. `cutoff` and `reso` reach filter 1 only, and are
    // lost once a caller sets filter 1 again. The route is "Filter 1" alone, so a program that
    // wants filter 2 must also choose a route that includes it. "SYN flanged" uses this the other
    // way round: it routes "Filter 1+2" and leaves filter 2 on "Bypass", so the plain saw sounds
    // beside the comb.
    return Patch(resetpatchVSTI)
        .osc1(shape, pitch, 1.0f)
        .lfo2Off()
        .envOff()
        .stepsOff()
        .filter1("LP Moog24", cutoff, reso)
        .filter2("Bypass", 0.0f, 0.0f)
        .route("Filter 1")
        .dist("Bypass", 0.5f)
        .noEcho()
        .volume(0.55f)
        .dryWet(1.0f);
}

// A lead: bright and thin in the lows (a high-pass after the main filter), with
// a touch of vibrato (LFO2 on the pitch) and a dotted echo.
Patch lead(const char* shape, float cutoff = 0.85f) {
    // The base pitch is 0.99 because the vibrato adds to it and does not swing around it: with a
    // depth of 0.012 the pitch moves between 0.99 and 1.002 times the note, about 21 cents wide. A
    // program that gives LFO2 another job has to set the pitch again, as "LD Midnight" does with
    // 1.0 once LFO2 moves its phaser. The second `filter1` call changes the type from the ladder
    // to "LP Fat" and must repeat `cutoff`, since it replaces the whole filter setting. Every LD
    // program keeps the series route and the high-pass, so a new filter 1 is still thinned in the
    // lows.
    return synth(shape, 0.99f, cutoff, 0.3f)
        .filter1("LP Fat", cutoff, 0.3f)
        .route("Filter 1->2")
        .filter2("HP 30dB", 0.4f, 0.2f)
        .lfo2("Lfo 1 f", "Sin", hz(5.5f), 0.012f)
        .echo("Left-Right", "BPM x1.5", 0.7f)
        .volume(0.5f);
}

// A pad: a slow free LFO2 on both filters, split between the channels, and a
// wide echo.
Patch pad(const char* shape, const char* type, float cutoff, float reso) {
    // Filter 2 sits 0.04 above filter 1, so left and right differ even when LFO2 is at rest:
    // cutoff 0.5 gives 0.5 on the left and 0.54 on the right. The sum is not limited here, so a
    // cutoff above 0.96 would ask for more than 1.0. LFO2 pushes the two filters in opposite
    // directions, one full cycle taking five seconds at 0.2 Hz. A program that changes the route
    // to series should replace filter 2 too, as "PAD Sensei" does with a reverb; otherwise the
    // sound passes twice through the same type. The filter values that `synth` sets by default are
    // overwritten here.
    return synth(shape, 1.0f)
        .route("1=L 2=R")
        .filter1(type, cutoff, reso)
        .filter2(type, cutoff + 0.04f, reso)
        .lfo2("f Filter 1+&2-", "Tri", hz(0.2f), 0.2f)
        .echo("360", "BPM x0.66", 0.78f)
        .volume(0.55f);
}

// A sequenced program: the sequencer at a synced rate on `dest`.
Patch seq(const char* shape, float pitch, const char* dest, const char* stepShape, const char* sync, float depth,
          const char* pattern) {
    // `dest`, `stepShape` and `sync` are neighbouring strings, so swapping them still compiles and
    // only the sound shows it. `depth` is added to the resting value of the destination while a
    // step plays: "SEQ squelch" rests at cutoff 0.33 and with depth 0.45 peaks near 0.78. For a
    // pattern on "Input volume" the programs pass the full depth of 1.0, so that the steps alone
    // shape the level. The filter values 0.5 and 0.5 are only a starting point, since every SEQ
    // program sets filter 1 itself. LFO2 stays off, which leaves it free for a second movement, as
    // in "SEQ arp".
    return synth(shape, pitch, 0.5f, 0.5f).steps(dest, stepShape, sync, depth, pattern);
}

// A drum: the input opens once per note with a decaying step (one sixteenth
// of hold, then the decay), optionally with a falling pitch from LFO2.
Patch drum(const char* shape, float pitch, const char* decay) {
    // The step is the only envelope of the hit, so `decay` sets its length, from "Exp faster" for
    // the woodblocks to "Exp slow" for the tom. Both oscillators pass through the same input, so a
    // second one would be cut by the same step. This helper sets no pitch fall; a program adds it
    // with `lfo2`, and the depth comes on top of `pitch`: "DRUM Analogue base" falls from 0.6 +
    // 0.9 = 1.5 down to 0.6 times the note. Calling `steps` again replaces the single hit: "DRUM
    // claps" plays three thirty-seconds in a row and "DRUM shaker" every sixteenth.
    return synth(shape, pitch, 0.5f, 0.3f).steps("Input volume", decay, "1", 1.0f, kFirst).volume(0.6f);
}

// An atmosphere: a sound with a wide echo and slow or random motion.
Patch atmosphere(const char* shape, float pitch) {
    // Only the sound and its space are set here. LFO2 and the sequencer are still off, so a
    // program has to add its own movement with `lfo2` or `steps`, and one that adds none, such as
    // "ATM Storm", relies on the source and the reverb. The ladder values 0.55 and 0.4 are
    // placeholders in practice, because every ATM program sets filter 1 again. The echo stays
    // unless it is replaced or removed: "ATM earthquake" calls `noEcho` so that only its hall is
    // left behind the rumble.
    return synth(shape, pitch, 0.55f, 0.4f).echo("360", "BPM x1.5", 0.75f).volume(0.55f);
}

// A sound effect: LFO2 or the sequencer usually moves the pitch.
Patch effect(const char* shape, float pitch) {
    // No modulation is set here, so without a `lfo2` or `steps` call the result is a steady tone
    // with an echo. Depth adds to `pitch`, which fixes the range of a sweep: "FX laserfix2" has
    // pitch 1.0 and depth 1.0, so each falling saw drops from twice the note to the note itself,
    // one octave. "FX gamefx" and "FX laserfix2" set no filter of their own and therefore depend
    // on the ladder at 0.65 and 0.3; changing those two numbers changes these two programs, while
    // the other FX programs bring their own filter 1.
    return synth(shape, pitch, 0.65f, 0.3f).echo("Left-Right", "BPM x2", 0.65f).volume(0.5f);
}

}  // namespace

// Builds the whole bank anew on each call and returns it by value. The place in the list is what
// tells programs apart: "SEQ Trance" and "ATM neurons" each appear twice with different sounds, so
// a search by name alone would be ambiguous. Inserting, removing or moving an entry shifts the
// position of all that follow. Each entry holds the name, a short description and the finished
// patch. The description states the intended rhythm and intervals in words, so it has to be
// changed together with the numbers in the chain below it.
std::vector<Program> instrumentPrograms() {
    // Pitch depths add to the base as plain frequency factors, not as semitones. "SEQ arp" starts
    // at 0.5, the sequencer adds 0.5 and LFO2 adds 0.25, which gives 0.5, 0.75, 1.0 and 1.25:
    // root, fifth, octave and tenth. In the same way 0.75 + 0.25 is a fourth, and 0.667 + 0.333 a
    // fifth. The two synced rates use different units: `synced("1")` for LFO2 is one beat, while
    // "1" in `steps` is a sixteenth, so a sixteenth is `synced("1/4")` in one and "1" in the
    // other. Copying a rate between them without converting it changes the speed by four.
    return {
        // ---- SYN ----
        {"SYN vibratin", "a saw with a slow, wide vibrato",
         synth("Saw Up", 0.988f, 0.62f, 0.3f)
             .lfo2("Lfo 1 f", "Sin", hz(5.0f), 0.025f)
             .echo("Simple", "BPM x2", 0.55f)
             .trim(3.5f)},
        {"SYN FM", "a sine through the FM filter, its depth breathing",
         synth("Sin", 1.0f)
             .filter1("FM Sine", 0.55f, 0.55f)
             .filter2("LP 30dB", 0.8f, 0.2f)
             .route("Filter 1->2")
             .lfo2("Q Filter 1", "Tri", hz(0.3f), 0.1f)
             .echo("Left-Right", "BPM x1.5", 0.6f)
             .trim(-3.6f)},
        {"SYN impulse", "buzzing impulses through a swept band-pass ladder",
         synth("Impulse", 1.0f)
             .filter1("BP Moog", 0.55f, 0.6f)
             .lfo2("f Filter 1", "Tri", hz(0.25f), 0.12f)
             .echo("L-M-R", "BPM x2", 0.6f)
             .volume(0.5f)
             .trim(2.6f)},
        {"SYN spacesaw", "saw and its lower octave, a swaying filter, a 360 echo",
         synth("Saw Up", 1.0f, 0.55f, 0.4f)
             .osc2("Saw Up", 0.5f, 0.7f)
             .filter1("LP Fat", 0.55f, 0.4f)
             .env("f Filter 1", 0.2f, 0.15f)
             .echo("360", "BPM x1.5", 0.78f)
             .trim(-0.7f)},
        {"SYN Combrise", "a comb that rises over two beats from every note",
         synth("Saw Up", 1.0f)
             .filter1("Comb1", 0.5f, 0.85f)
             .lfo2("f Filter 1", "Saw Up", synced("2"), 0.35f)
             .volume(0.5f)
             .trim(3.6f)},
        {"SYN detroid_bass", "square bass an octave down, a ladder plucked every half beat",
         synth("Square", 0.5f, 0.3f, 0.65f)
             .lfo2("f Filter 1", "Saw Down", synced("1/2"), 0.3f)
             .dist("Tube amp", 0.66f)
             .volume(0.6f)
             .trim(-10.5f)},
        {"SYN Synthbrass", "two saws a few cents apart, the filter swelling with the level",
         synth("Saw Up", 1.0f, 0.5f, 0.35f)
             .osc2("Saw Up", 0.997f, 0.8f)
             .filter1("LP Fat", 0.48f, 0.35f)
             .env("f Filter 1", 0.1f, 0.3f)
             .echo("Simple", "BPM x1", 0.5f)},
        {"SYN Fat", "strings over a saw an octave down, warm drive",
         synth("Strings", 1.0f)
             .osc2("Saw Up", 0.5f, 0.8f)
             .filter1("LP Fat 7", 0.6f, 0.45f)
             .dist("Tube amp", 0.64f)
             .trim(-6.5f)},
        {"SYN Yeahh", "a saw through the vowel filter, sliding 'yeah' on every beat",
         synth("Saw Up", 1.0f)
             .filter1("Vocals", 0.2f, 0.6f)
             .lfo2("f Filter 1", "Saw Up", synced("1"), 0.5f)
             .trim(2.7f)},
        {"SYN Attackmode", "square and low saw with a sharp filter attack per note",
         synth("Square", 1.0f, 0.45f, 0.5f)
             .osc2("Saw Up", 0.5f, 0.6f)
             .steps("f Filter 1", "Exp fast", "4", 0.4f, kFirst)
             .dist("Hard clip", 0.62f)
             .trim(-6.5f)},
        {"SYN Combie", "layered saws through a slowly flanging comb",
         synth("Layer", 1.0f)
             .filter1("Comb2", 0.6f, 0.7f)
             .lfo2("f Filter 1", "Tri", hz(0.4f), 0.12f)
             .echo("Left-Right", "BPM x2", 0.6f)
             .trim(4.4f)},
        {"SYN DistPaths", "low-pass and high-pass in parallel, moving apart, clipped",
         synth("Saw Up", 1.0f)
             .route("Filter 1+2")
             .filter1("LP Moog24", 0.45f, 0.5f)
             .filter2("HP Moog24", 0.65f, 0.4f)
             .lfo2("f Filter 1+&2-", "Tri", hz(0.2f), 0.15f)
             .dist("Hard clip", 0.7f)
             .trim(-5.4f)},
        {"SYN X-rays", "random harmonics and noise through a jittering high-pass",
         synth("Rand Sine", 1.0f)
             .osc2("Noise", 1.0f, 0.25f)
             .filter1("HP SVF", 0.55f, 0.5f)
             .steps("f Filter 1", "Random", "1/2", 0.2f, kEvery)
             .echo("360", "BPM x2", 0.6f)
             .volume(0.5f)
             .trim(-3.0f)},
        {"SYN Gremlins", "sample-and-hold noise at the note's pitch, a randomly chattering band",
         synth("Random", 1.0f)
             .filter1("BP Moog", 0.5f, 0.7f)
             .lfo2("f Filter 1", "Random", hz(7.0f), 0.3f)
             .volume(0.5f)},
        {"SYN LaunchPod", "a saw that climbs an octave over two beats from every note",
         synth("Saw Up", 0.5f, 0.6f, 0.4f)
             .lfo2("Lfo 1 f", "Saw Up", synced("2"), 0.5f)
             .echo("Left-Right", "BPM x2", 0.7f)
             .trim(3.1f)},
        {"SYN Metrox", "a square through a five-tap comb, metallic and ringing",
         synth("Square", 1.0f)
             .route("Filter 1->2")
             .filter1("Comb5", 0.72f, 0.8f)
             .filter2("LP 30dB", 0.75f, 0.2f)
             .lfo2("f Filter 1", "Tri", synced("1/2"), 0.06f)
             .echo("Simple", "BPM x3", 0.5f)
             .trim(4.4f)},
        {"SYN NeedleTrashers", "impulses and noise crushed to a few bits",
         synth("Impulse", 1.0f)
             .osc2("Noise", 1.0f, 0.15f)
             .filter1("HP Moog24", 0.5f, 0.5f)
             .dist("Bitcrush", 0.7f)
             .volume(0.45f)
             .trim(-2.4f)},
        {"SYN Play wiz Phaz", "a saw through a slowly sweeping phaser",
         synth("Saw Up", 1.0f)
             .filter1("Phaser", 0.5f, 0.6f)
             .lfo2("f Filter 1", "Tri", hz(0.3f), 0.2f)
             .echo("Left-Right", "BPM x1.5", 0.6f)
             .trim(1.9f)},
        {"SYN RingBass", "a sine bass multiplied by its own low-passed copy",
         synth("Sin", 0.5f)
             .osc2("Square", 0.5f, 0.4f)
             .route("AM 1=L 2=R")
             .filter1("LP Moog24", 0.35f, 0.3f)
             .filter2("LP Moog6", 0.25f, 0.3f)
             .volume(0.6f)
             .trim(-14.6f)},
        {"SYN TheNumba3", "three layered saws, a filter breathing every three beats",
         synth("Layer", 1.0f)
             .filter1("LP oct", 0.55f, 0.5f)
             .lfo2("f Filter 1", "Tri", synced("3"), 0.1f)
             .echo("Simple", "BPM x3", 0.55f)
             .trim(5.0f)},
        {"SYN Analogue", "saw and square a hair apart through a ladder that follows the level",
         synth("Saw Up", 1.0f, 0.5f, 0.45f).osc2("Square", 0.997f, 0.7f).env("f Filter 1", 0.3f, 0.2f)},
        {"SYN churches_fi", "organ and its lower octave in a large hall",
         synth("Organ", 1.0f)
             .osc2("Organ", 0.5f, 0.7f)
             .route("Filter 1->2")
             .filter1("LP 30dB", 0.7f, 0.1f)
             .filter2("Reverb big1", 0.7f, 0.75f)
             .volume(0.6f)
             .trim(-5.1f)},
        {"SYN warp5", "a square whose pitch warps slowly, with a 360 echo",
         synth("Square", 1.0f, 0.55f, 0.35f)
             .lfo2("Lfo 1 f", "Tri", hz(0.6f), 0.1f)
             .echo("360", "BPM x1.5", 0.7f)
             .trim(-1.1f)},
        {"SYN eaum", "a saw gliding through the vowels over four beats",
         synth("Saw Up", 1.0f)
             .filter1("Vocals2", 0.4f, 0.5f)
             .lfo2("f Filter 1", "Tri", synced("4"), 0.35f)
             .echo("Left-Right", "BPM x1", 0.55f)
             .trim(3.1f)},
        {"SYN flanged", "a saw beside a slowly swept comb: a flanger",
         synth("Saw Up", 1.0f)
             .route("Filter 1+2")
             .filter1("Comb1", 0.8f, 0.6f)
             .lfo2("f Filter 1", "Tri", hz(0.25f), 0.15f)
             .trim(-4.3f)},
        {"SYN inside", "triangle and a soft low saw, muffled, in a small room",
         synth("Tri", 1.0f, 0.35f, 0.3f)
             .osc2("Saw Up", 0.5f, 0.4f)
             .route("Filter 1->2")
             .filter2("Reverb small1", 0.6f, 0.6f)
             .volume(0.65f)
             .trim(-3.4f)},
        {"SYN intro", "sine and triangle, soft, with a long dotted echo",
         synth("Sin", 1.0f)
             .osc2("Tri", 0.5f, 0.5f)
             .filter1("LP 30dB", 0.65f, 0.2f)
             .echo("Left-Right", "BPM x1.5", 0.78f)
             .volume(0.65f)
             .trim(-10.6f)},
        {"SYN synthman", "a saw singing 'o' with a vibrato",
         synth("Saw Up", 0.99f).filter1("Vocal O", 0.5f, 0.6f).lfo2("Lfo 1 f", "Sin", hz(5.0f), 0.015f).trim(-1.7f)},
        {"SYN bassbrass", "two low saws a few cents apart, a swelling filter",
         synth("Saw Up", 0.5f)
             .osc2("Saw Up", 0.497f, 0.8f)
             .filter1("LP Fat", 0.26f, 0.35f)
             .env("f Filter 1", 0.2f, 0.1f)
             .trim(-3.7f)},
        {"SYN toybox", "a thin organ with a sixteenth-note tremolo and an echo",
         synth("Organ", 1.0f, 0.55f, 0.3f)
             .filter1("HP Moog24", 0.4f, 0.3f)
             .lfo2("Volume", "Square", synced("1/4"), 0.3f)
             .echo("Simple", "BPM x2", 0.55f)
             .volume(0.75f)
             .trim(-2.3f)},
        {"SYN great", "strings over layered saws an octave down, wide",
         synth("Strings", 1.0f)
             .osc2("Layer", 0.5f, 0.6f)
             .filter1("LP Fat 7", 0.65f, 0.35f)
             .echo("360", "BPM x1.5", 0.78f)},
        {"SYN juicybass", "a low saw, resonant ladder plucked every half beat, tube drive",
         synth("Saw Up", 0.5f, 0.36f, 0.6f)
             .lfo2("f Filter 1", "Saw Down", synced("1/2"), 0.25f)
             .dist("Tube amp", 0.68f)
             .trim(-7.4f)},
        {"SYN orchestral", "strings in two octaves in a medium hall",
         synth("Strings", 1.0f)
             .osc2("Strings", 0.5f, 0.7f)
             .route("Filter 1->2")
             .filter1("LP Silk", 0.62f, 0.2f)
             .filter2("Reverb med1", 0.7f, 0.6f)},
        {"SYN wasps", "saw and square out of tune, a band that buzzes at random",
         synth("Saw Up", 1.0f)
             .osc2("Square", 0.97f, 0.8f)
             .filter1("BP Moog", 0.62f, 0.6f)
             .steps("f Filter 1", "Random", "1/2", 0.1f, kEvery)},
        {"SYN synthkid", "pulse-width sweep with a quick vibrato and a sixteenth echo",
         synth("PWM", 0.99f)
             .filter1("LP Moog6", 0.7f, 0.3f)
             .lfo2("Lfo 1 f", "Sin", hz(6.0f), 0.015f)
             .echo("Simple", "BPM x4", 0.5f)
             .trim(-4.6f)},
        {"SYN timeandspac", "a triangle in a medium hall with a long rear echo",
         synth("Tri", 1.0f, 0.55f, 0.35f)
             .lfo2("f Filter 1", "Tri", hz(0.15f), 0.15f)
             .route("Filter 1->2")
             .filter2("Reverb med2", 0.7f, 0.7f)
             .echo("360 Rear", "BPM x0.66", 0.8f)
             .trim(-4.6f)},
        {"SYN vocalman2", "a saw singing 'e', the vowel moving over two beats",
         synth("Saw Up", 1.0f).filter1("Vocal E", 0.5f, 0.7f).lfo2("f Filter 1", "Tri", synced("2"), 0.4f)},
        {"SYN voices", "strings left and right through the vowel filter, drifting",
         synth("Strings", 1.0f)
             .osc1("Strings", 1.0f, 1.0f, "Input L")
             .osc2("Strings", 0.998f, 1.0f, "Input R")
             .filter1("Vocals", 0.45f, 0.5f)
             .env("f Filter 1", 0.3f, 0.2f)
             .trim(1.1f)},
        {"SYN wahmoah", "a saw through a band-pass that says 'wah' on every beat",
         synth("Saw Up", 1.0f)
             .filter1("BP Moog", 0.45f, 0.7f)
             .lfo2("f Filter 1", "Tri", synced("1"), 0.35f)
             .dist("Tube amp", 0.64f)
             .trim(-3.9f)},
        {"SYN Vintage", "pulse-width sweep with a slow pitch drift",
         synth("PWM", 1.0f)
             .filter1("LP 30dB", 0.6f, 0.35f)
             .lfo2("Lfo 1 f", "Sin", hz(0.8f), 0.006f)
             .echo("Simple", "BPM x1", 0.45f)
             .trim(-3.2f)},
        {"SYN PhaserStrings", "strings through a slow phaser",
         synth("Strings", 1.0f).filter1("Phaser", 0.5f, 0.5f).lfo2("f Filter 1", "Tri", hz(0.15f), 0.25f).trim(0.6f)},
        {"SYN space squares", "square and its lower octave with a long 360 echo",
         synth("Square", 1.0f, 0.55f, 0.3f).osc2("Square", 0.5f, 0.5f).echo("360", "BPM x1.5", 0.82f).trim(-3.1f)},
        {"SYN Waeuw", "a saw through the vowels, falling 'wah-eeuw' on every beat",
         synth("Saw Up", 1.0f)
             .filter1("Vocals", 0.6f, 0.6f)
             .lfo2("f Filter 1", "Saw Down", synced("1"), 0.5f)
             .trim(1.6f)},
        {"SYN FilterStrings", "strings under a low-pass that opens and closes over four beats",
         synth("Strings", 1.0f)
             .filter1("LP Fat", 0.45f, 0.45f)
             .lfo2("f Filter 1", "Tri", synced("4"), 0.3f)
             .trim(-0.8f)},
        {"SYN StringsAhh", "strings in two octaves singing 'a'",
         synth("Strings", 1.0f).osc2("Strings", 0.5f, 0.5f).filter1("Vocal A", 0.5f, 0.6f).trim(-1.1f)},
        {"SYN StringVocals", "strings through the second vowel filter, drifting",
         synth("Strings", 1.0f).filter1("Vocals2", 0.5f, 0.5f).lfo2("f Filter 1", "Tri", hz(0.2f), 0.2f).trim(2.2f)},
        {"SYN VocalMan", "a saw singing 'u' with a vibrato",
         synth("Saw Up", 0.99f).filter1("Vocal U", 0.5f, 0.6f).lfo2("Lfo 1 f", "Sin", hz(5.0f), 0.02f).trim(1.5f)},
        {"SYN FormantStrings", "strings with moving formants and an echo",
         synth("Strings", 1.0f)
             .filter1("Vocals", 0.4f, 0.7f)
             .lfo2("f Filter 1", "Tri", hz(0.35f), 0.3f)
             .echo("Left-Right", "BPM x1", 0.6f)
             .trim(1.5f)},
        {"SYN Theremin", "a sine with a wide, quick vibrato",
         synth("Sin", 0.98f)
             .filter1("LP 30dB", 0.8f, 0.1f)
             .lfo2("Lfo 1 f", "Sin", hz(6.5f), 0.04f)
             .echo("Simple", "BPM x1.5", 0.55f)
             .volume(0.65f)
             .trim(-9.4f)},
        {"SYN Pulses", "impulses over a low pulse-width sweep",
         synth("Impulse", 1.0f, 0.6f, 0.4f).osc2("PWM", 0.5f, 0.5f).trim(2.7f)},
        {"SYN Flute", "a sine with a breath of noise, soft low-pass",
         synth("Sin", 1.0f)
             .osc2("Noise", 1.0f, 0.12f)
             .filter1("LP 30dB", 0.72f, 0.2f)
             .echo("Simple", "BPM x1", 0.5f)
             .volume(0.65f)
             .trim(-9.2f)},
        {"SYN Churchorgan", "organ in two octaves, bright, in a large hall",
         synth("Organ", 1.0f)
             .osc2("Organ", 0.5f, 0.8f)
             .route("Filter 1->2")
             .filter1("Hi shelf", 0.7f, 0.3f)
             .filter2("Reverb big2", 0.8f, 0.8f)
             .volume(0.6f)
             .trim(-1.0f)},
        {"SYN FatPhaser", "layered saws through a deep, slow phaser, driven",
         synth("Layer", 1.0f)
             .filter1("Phaser", 0.45f, 0.7f)
             .lfo2("f Filter 1", "Tri", hz(0.1f), 0.3f)
             .dist("Tube amp", 0.64f)
             .trim(-1.8f)},
        {"SYN fatsaw", "two saws a few cents apart",
         synth("Saw Up", 1.0f).osc2("Saw Up", 0.994f, 1.0f).filter1("LP Fat", 0.62f, 0.3f).volume(0.5f)},
        {"SYN eguitar", "a plucked saw into a tube amp",
         synth("Saw Up", 1.0f, 0.55f, 0.35f)
             .steps("f Filter 1", "Exp slow", "4", 0.3f, kFirst)
             .dist("Tube amp", 0.78f)
             .echo("Simple", "BPM x1.5", 0.5f)
             .volume(0.45f)
             .trim(-9.0f)},
        {"SYN thc", "random harmonics, a hazy low-pass in a medium room",
         synth("Rand Sine", 1.0f, 0.5f, 0.3f)
             .route("Filter 1->2")
             .filter2("Reverb med1", 0.6f, 0.7f)
             .lfo2("f Filter 1", "Tri", hz(0.12f), 0.2f)
             .trim(2.0f)},

        // ---- LD ----
        {"LD DirtFlute", "triangle and breath, thinned and clipped hard: a dirty flute",
         lead("Tri").osc2("Noise", 1.0f, 0.15f).filter1("HP 30dB", 0.5f, 0.3f).dist("Hard clip", 0.82f).trim(-10.5f)},
        {"LD Fr3akingSw33T", "saw and square, a resonant open filter and presence",
         lead("Saw Up", 0.82f)
             .osc2("Square", 1.0f, 0.6f)
             .filter1("LP Fat", 0.82f, 0.5f)
             .dist("Presence", 0.66f)
             .trim(-7.9f)},
        {"LD HidPhreaks", "a square trilling up a fifth in sixteenths, clipped",
         lead("Square")
             .osc1("Square", 0.667f, 1.0f)
             .filter1("HP Moog24", 0.45f, 0.4f)
             .lfo2("Lfo 1 f", "Square", synced("1/4"), 0.333f)
             .dist("Hard clip", 0.66f)
             .trim(-6.0f)},
        {"LD PrettyNova", "layered saws, open, with vibrato and a 360 echo",
         lead("Layer").filter1("LP 30dB", 0.85f, 0.3f).echo("360", "BPM x1.5", 0.72f).trim(7.8f)},
        {"LD Solid", "two saws in unison, clipped hard, open filter",
         lead("Saw Up")
             .osc2("Saw Up", 0.996f, 0.8f)
             .filter1("LP Fat", 0.9f, 0.3f)
             .dist("Hard clip", 0.75f)
             .trim(-10.6f)},
        {"LD Timesup", "a square through a high-pass, clipped, with a rear echo",
         lead("Square")
             .filter1("HP 30dB", 0.45f, 0.3f)
             .dist("Hard clip", 0.8f)
             .echo("Rear", "BPM x0.66", 0.65f)
             .trim(-10.9f)},
        {"LD Midnight", "pulse-width sweep through a phaser, long 360 echo",
         lead("PWM")
             .osc1("PWM", 1.0f, 1.0f)
             .filter1("Phaser", 0.7f, 0.5f)
             .lfo2("f Filter 1", "Tri", hz(0.2f), 0.1f)
             .dist("Presence", 0.72f)
             .echo("360 Rear", "BPM x1.5", 0.72f)
             .trim(-9.7f)},

        // ---- PAD ----
        {"PAD SeeSawSeen", "strings whose left and right filters see-saw against each other",
         pad("Strings", "LP Fat", 0.5f, 0.4f).lfo2("f Filter 1+&2-", "Tri", hz(0.25f), 0.2f).trim(-1.9f)},
        {"PAD Sensei", "organ left and random harmonics right in a large hall",
         pad("Organ", "LP 30dB", 0.55f, 0.2f)
             .osc1("Organ", 1.0f, 1.0f, "Input L")
             .osc2("Rand Sine", 1.0f, 0.5f, "Input R")
             .route("Filter 1->2")
             .filter2("Reverb big1", 0.8f, 0.8f)
             .env("f Filter 1", 0.0f, 0.2f)
             .trim(-3.5f)},
        {"PAD Tear up", "strings, the filters opening and closing slowly, apart in the channels",
         pad("Strings", "LP Fat", 0.4f, 0.45f).lfo2("f Filter 1&2", "Tri", hz(0.12f), 0.3f).trim(-1.2f)},
        {"PAD Whales", "a low sine gliding slowly in pitch, in a large hall",
         pad("Sin", "Reverb big1", 0.8f, 0.85f)
             .osc1("Sin", 0.5f, 1.0f)
             .filter2("Reverb big2", 0.8f, 0.85f)
             .lfo2("Lfo 1 f", "Tri", hz(0.18f), 0.1f)
             .echo("360 Rear", "BPM x0.5", 0.8f)
             .volume(0.7f)
             .trim(-10.6f)},
        {"PAD YaY-YaY", "a saw singing 'a' left and 'i' right, the vowels swaying",
         pad("Saw Up", "Vocal A", 0.5f, 0.5f)
             .filter2("Vocal I", 0.5f, 0.5f)
             .lfo2("f Filter 1+&2-", "Sin", hz(0.3f), 0.3f)
             .echo("Left-Right", "BPM x0.66", 0.75f)
             .trim(2.2f)},

        // ---- SEQ ----
        {"SEQ FM climax", "the FM depth stepping in a sixteenth pattern",
         seq("Sin", 1.0f, "Q Filter 1", "Sharp", "1", 0.4f, "x.x.xx.x..x.x.xx")
             .filter1("FM Sine", 0.6f, 0.5f)
             .echo("Left-Right", "BPM x2", 0.6f)
             .trim(-3.9f)},
        {"SEQ Laserphaser", "a square through a sharp phaser that sweeps on every eighth, a sixteenth echo",
         seq("Square", 1.0f, "f Filter 1", "Triangle", "1", 0.3f, "x.x.x.x.x.x.x.x.")
             .filter1("Phaser", 0.45f, 0.7f)
             .echo("360", "BPM x4", 0.6f)
             .trim(-3.1f)},
        {"SEQ fatbass", "saw and square bass, the ladder plucked in a syncopated sixteenth pattern",
         seq("Saw Up", 0.5f, "f Filter 1", "Exp med", "1", 0.35f, "x..x..x...x..x.x")
             .osc2("Square", 0.25f, 0.5f)
             .filter1("LP Moog24", 0.3f, 0.6f)
             .volume(0.6f)
             .trim(-1.7f)},
        {"SEQ Trance", "two saws gated in a sixteenth trance pattern",
         seq("Saw Up", 1.0f, "Input volume", "Sharp", "1", 1.0f, "x.xxx.xxx.x.xx.x")
             .osc2("Saw Up", 0.995f, 1.0f)
             .filter1("LP Moog24", 0.65f, 0.3f)
             .echo("Left-Right", "BPM x1.5", 0.7f)
             .volume(0.4f)
             .trim(-5.1f)},
        {"SEQ Hoofer", "a low square jumping octaves in a galloping pattern",
         seq("Square", 0.5f, "Lfo 1 f", "Sharpest", "1", 0.5f, "x...x.x.x...x.x.")
             .filter1("LP Moog24", 0.45f, 0.5f)
             .trim(-1.5f)},
        {"SEQ Analogue 2", "saw over a low square, plucked on every sixteenth",
         seq("Saw Up", 1.0f, "f Filter 1", "Exp fast", "1", 0.45f, kEvery)
             .osc2("Square", 0.5f, 0.5f)
             .filter1("LP Moog24", 0.4f, 0.6f)
             .trim(1.5f)},
        {"SEQ FilterStrings", "strings under a state-variable filter moving in eighths",
         seq("Strings", 1.0f, "f Filter 1", "Soft", "2", 0.3f, "x.x.xxx.x.x.xxx.")
             .filter1("LP SVF", 0.4f, 0.5f)
             .trim(0.5f)},
        {"SEQ RandomBeat", "noise and a low sine cut into a broken beat",
         seq("Noise", 1.0f, "Input volume", "Exp faster", "1", 1.0f, "x..x.x..x.xx..x.")
             .osc2("Sin", 0.5f, 0.6f)
             .filter1("BP Moog", 0.5f, 0.5f)
             .volume(0.6f)
             .trim(-6.8f)},
        {"SEQ squelch", "an acid bass: resonant ladder plucked in sixteenths, driven",
         seq("Saw Up", 0.5f, "f Filter 1", "Exp med", "1", 0.45f, "x.xx.x.xx.x.x.xx")
             .filter1("LP Moog24", 0.33f, 0.8f)
             .dist("Tube amp", 0.68f)
             .trim(-6.8f)},
        {"SEQ Ai bass", "a square bass changing vowels in a sixteenth pattern",
         seq("Square", 0.5f, "f Filter 1", "Sharp", "1", 0.25f, "x...x.x...x.x...")
             .route("Filter 1->2")
             .filter1("Vocal A", 0.3f, 0.4f)
             .filter2("LP Moog24", 0.5f, 0.2f)
             .volume(0.65f)
             .trim(-3.3f)},
        {"SEQ pebble bass", "a triangle bass with clicks, staccato in sixteenths",
         seq("Tri", 0.5f, "Input volume", "Exp fast", "1", 1.0f, "x.x.x.xxx.x.x.xx")
             .osc2("Impulse", 0.5f, 0.3f)
             .filter1("LP Moog24", 0.35f, 0.4f)
             .volume(0.6f)
             .trim(-7.9f)},
        {"SEQ chiptune", "a square arpeggio in octaves on thirty-seconds, crushed",
         seq("Square", 0.5f, "Lfo 1 f", "Sharpest", "1/2", 0.5f, "x.x.x.x.x.x.x.x.")
             .filter1("LP 30dB", 0.85f, 0.2f)
             .dist("Bitcrush", 0.3f)
             .volume(0.45f)
             .trim(-4.1f)},
        {"SEQ mad", "held noise jumping to random pitches on thirty-seconds",
         seq("Random", 1.0f, "Lfo 1 f", "Random", "1/2", 0.6f, kEvery).filter1("BP Moog", 0.55f, 0.5f).volume(0.5f)},
        {"SEQ tekkno", "a low saw stabbing on the eighths, clipped",
         seq("Saw Up", 0.5f, "Input volume", "Exp med", "1", 1.0f, "x.x.x.x.x.x.x.x.")
             .filter1("LP Moog24", 0.4f, 0.6f)
             .dist("Hard clip", 0.68f)
             .volume(0.5f)
             .trim(-4.5f)},
        {"SEQ Beat FM", "the FM rate stepping in a dotted pattern",
         seq("Sin", 0.5f, "f Filter 1", "Sharpest", "1", 0.25f, "x..x..x.x..x..x.")
             .filter1("FM Tri", 0.5f, 0.6f)
             .trim(-4.8f)},
        {"SEQ Electrode", "impulses through a resonator that changes pitch in steps",
         seq("Impulse", 1.0f, "f Filter 1", "Sharpest", "1", 0.2f, "x..x.x..x..xx.x.")
             .filter1("Resonator", 0.4f, 0.6f)
             .echo("Simple", "BPM x2", 0.55f)
             .trim(6.5f)},
        {"SEQ Swingtail", "a saw pulsing in dotted sixteenths with a dotted echo tail",
         seq("Saw Up", 1.0f, "Input volume", "Pulse", "2/3", 1.0f, "x.xx.xx.xx.xx.x.")
             .filter1("LP Moog24", 0.55f, 0.4f)
             .echo("Left-Right", "BPM x1.5", 0.7f)
             .volume(0.45f)},
        {"SEQ Cowhand", "a square clip-clopping up a fourth in dotted eighths",
         seq("Square", 0.75f, "Lfo 1 f", "Sharpest", "4/3", 0.25f, "x..x..x.x..x..x.")
             .filter1("BP 15dB", 0.55f, 0.4f)
             .trim(2.1f)},
        {"SEQ Groove dwarf", "a low saw with a high square, plucked in a groove",
         seq("Saw Up", 0.5f, "f Filter 1", "Exp fast", "1", 0.35f, "x..x..x...x.x...")
             .osc2("Square", 1.0f, 0.3f)
             .filter1("LP Moog24", 0.4f, 0.5f)
             .trim(3.4f)},
        {"SEQ Trance", "strings softly gated in a sixteenth trance pattern, wide",
         seq("Strings", 1.0f, "Input volume", "Softer", "1", 1.0f, "xxx.xxx.xxx.xx.x")
             .filter1("LP 30dB", 0.7f, 0.3f)
             .echo("360", "BPM x1.5", 0.7f)
             .volume(0.45f)
             .trim(-6.9f)},
        {"SEQ arp", "an arpeggio of root, fifth, octave and tenth from the sequencer and LFO2",
         seq("Square", 0.5f, "Lfo 1 f", "Sharpest", "1", 0.5f, "..xx..xx..xx..xx")
             .lfo2("Lfo 1 f", "Square", synced("1/2"), 0.25f)
             .filter1("LP Moog24", 0.55f, 0.4f)
             .echo("Left-Right", "BPM x1.5", 0.6f)
             .trim(-1.5f)},
        {"SEQ notches", "a saw through a ladder notch that jumps in sixteenths",
         seq("Saw Up", 1.0f, "f Filter 1", "Sharpest", "1", 0.3f, "x.x..x.x.xx..x.x")
             .filter1("Notc Moog", 0.5f, 0.7f)
             .trim(-2.2f)},
        {"SEQ electrovoice", "a low saw talking in vowels, sixteenth steps",
         seq("Saw Up", 0.5f, "f Filter 1", "Sharp", "1", 0.4f, "x...x.x.x...xx..")
             .filter1("Vocals", 0.5f, 0.5f)
             .trim(2.6f)},
        {"SEQ Tekkno2", "a low square with noise, pumping in off-beat pairs, clipped",
         seq("Square", 0.5f, "Input volume", "Exp med", "1", 1.0f, "x..xx..xx..xx..x")
             .osc2("Noise", 1.0f, 0.1f)
             .filter1("LP Moog24", 0.45f, 0.65f)
             .dist("Hard clip", 0.66f)
             .volume(0.5f)
             .trim(-5.3f)},
        {"SEQ electro3", "a low saw through a ladder high-pass plucked in sixteenths",
         seq("Saw Up", 0.5f, "f Filter 1", "Exp faster", "1", 0.3f, "xx.x.xx.x.xx.x.x")
             .filter1("HP Moog24", 0.3f, 0.5f)},
        {"SEQ alert", "a square alternating two tones in thirty-seconds",
         seq("Square", 0.75f, "Lfo 1 f", "Sharpest", "1/2", 0.25f, "xxxx....xxxx....")
             .filter1("HP 30dB", 0.5f, 0.3f)
             .volume(0.45f)
             .trim(9.5f)},
        {"SEQ indians", "a saw singing 'u' with a hand-on-mouth warble",
         seq("Saw Up", 1.0f, "Volume", "Sharp", "1/2", 1.0f, "x.x.x.x.x.x.x.x.")
             .filter1("Vocal U", 0.5f, 0.6f)
             .trim(-1.4f)},
        {"SEQ Alien tekkno", "low random harmonics through a band that jumps at random, clipped",
         seq("Rand Sine", 0.5f, "f Filter 1", "Random", "1", 0.3f, kEvery)
             .filter1("BP Moog", 0.5f, 0.6f)
             .dist("Hard clip", 0.64f)
             .trim(-11.3f)},
        {"SEQ hollow", "a low square through a band-pass rising and falling in sixteenths",
         seq("Square", 0.5f, "f Filter 1", "Triangle", "1", 0.25f, "x.x.x.x.x.x.x.x.")
             .filter1("BP SVF", 0.45f, 0.5f)
             .echo("Simple", "BPM x2", 0.55f)
             .trim(9.8f)},
        {"SEQ sick", "saws with pitch blips every dotted sixteenth",
         seq("Saw Up", 1.0f, "Lfo 1 f", "Exp fast", "1", 0.3f, "x..x..x..x..x...")
             .osc2("Saw Up", 0.5f, 0.6f)
             .filter1("LP Moog24", 0.4f, 0.7f)
             .dist("Warble", 0.62f)
             .trim(-5.5f)},
        {"SEQ sick 2", "a square through a comb plucked on thirty-seconds",
         seq("Square", 1.0f, "f Filter 1", "Exp med", "1/2", 0.3f, "x.xx..x.x.xx..x.")
             .filter1("Comb1", 0.5f, 0.7f)
             .trim(-4.6f)},
        {"SEQ funky", "a low saw through a band-pass ladder, a funky wah pattern",
         seq("Saw Up", 0.5f, "f Filter 1", "Exp med", "1", 0.35f, "x..x.x.xx.x..x.x")
             .filter1("BP Moog", 0.45f, 0.6f)
             .trim(1.6f)},
        {"SEQ the others", "low impulses through a resonator, dotted pattern, 360 echo",
         seq("Impulse", 0.5f, "Input volume", "Exp faster", "2/3", 1.0f, "x.x.x.xx.x.x.x.x")
             .filter1("Resonator", 0.35f, 0.6f)
             .echo("360", "BPM x1.66", 0.7f)
             .trim(0.7f)},
        {"SEQ aborigine", "a low saw droning through the vowels, softly stepping",
         seq("Saw Up", 0.5f, "f Filter 1", "Soft", "1", 0.2f, "x..x..x.x..x..x.")
             .filter1("Vocals", 0.35f, 0.6f)
             .trim(3.1f)},
        {"SEQ a_a_o_u", "a saw whose vowel falls from 'a' to 'u' on the first four sixteenths",
         seq("Saw Up", 1.0f, "f Filter 1", "Ramp down", "1", 0.5f, "xxxx............")
             .filter1("Vocals", 0.2f, 0.5f)
             .trim(2.6f)},
        {"SEQ electro2", "a low square and a soft saw, the ladder jumping in sixteenths",
         seq("Square", 0.5f, "f Filter 1", "Sharpest", "1", 0.3f, "x.x.x..xx.x.x..x")
             .osc2("Saw Up", 1.0f, 0.3f)
             .filter1("LP Moog24", 0.5f, 0.55f)
             .trim(-2.5f)},
        {"SEQ computervoice", "a low square babbling random vowels, crushed",
         seq("Square", 0.5f, "f Filter 1", "Random", "1/2", 0.45f, kEvery)
             .filter1("Vocals", 0.4f, 0.5f)
             .dist("Bitcrush", 0.5f)
             .trim(-4.5f)},
        {"SEQ altert2", "a saw rising in pitch on the first half of each half beat",
         seq("Saw Up", 1.0f, "Lfo 1 f", "Ramp up", "1/2", 0.3f, "xxxxxxxx........")
             .filter1("HP Moog24", 0.4f, 0.3f)
             .trim(0.9f)},
        {"SEQ laserZ", "a square zapping down in pitch on every eighth",
         seq("Square", 1.0f, "Lfo 1 f", "Exp faster", "1", 0.8f, "x.x.x.x.x.x.x.x.")
             .filter1("LP Moog24", 0.7f, 0.4f)
             .echo("Left-Right", "BPM x2", 0.6f)
             .trim(-1.4f)},
        {"SEQ blaster", "noise and a low square blasting in a broken pattern, clipped",
         seq("Noise", 1.0f, "Input volume", "Exp fast", "1", 1.0f, "x...x...x.x.x...")
             .osc2("Square", 0.5f, 0.5f)
             .filter1("LP Moog24", 0.6f, 0.6f)
             .dist("Hard clip", 0.68f)
             .volume(0.45f)
             .trim(0.7f)},
        {"SEQ Kestrel", "a triangle chirping down in pitch like a bird",
         seq("Tri", 1.0f, "Lfo 1 f", "Exp med", "1/2", 0.5f, "x.......x.x.....")
             .filter1("HP Moog24", 0.45f, 0.3f)
             .echo("Left-Right", "BPM x3", 0.6f)
             .trim(3.8f)},
        {"SEQ Randoms", "a low saw under a ladder that jumps at random each sixteenth",
         seq("Saw Up", 0.5f, "f Filter 1", "Random", "1", 0.4f, kEvery).filter1("LP Moog24", 0.35f, 0.6f).trim(3.0f)},
        {"SEQ Trellis", "layered saws stepping up a fourth in dotted eighths, 360 echo",
         seq("Layer", 0.75f, "Lfo 1 f", "Sharpest", "4/3", 0.25f, "x.xx.x.xx.x.xx.x")
             .filter1("LP Moog24", 0.55f, 0.4f)
             .echo("360", "BPM x1.5", 0.7f)
             .trim(7.1f)},

        // ---- DRUM ----
        {"DRUM Analogue base", "a kick: a low square, its pitch falling with a synced saw",
         drum("Square", 0.6f, "Exp med")
             .filter1("LP Moog24", 0.22f, 0.25f)
             .lfo2("Lfo 1 f", "Saw Down", synced("1/8"), 0.9f)
             .volume(0.8f)
             .trim(-3.6f)},
        {"DRUM claps", "three bursts of band-passed noise in a small room",
         drum("Noise", 1.0f, "Exp fast")
             .steps("Input volume", "Exp fast", "1/2", 1.0f, "xxx.............")
             .route("Filter 1->2")
             .filter1("BP 15dB", 0.55f, 0.4f)
             .filter2("Reverb small2", 0.5f, 0.5f)
             .volume(1.0f)},
        {"DRUM classic base", "a kick: a triangle with a quick pitch drop and tube warmth",
         drum("Tri", 0.7f, "Exp fast")
             .filter1("LP 30dB", 0.3f, 0.2f)
             .lfo2("Lfo 1 f", "Saw Down", synced("1/6"), 0.7f)
             .dist("Tube amp", 0.64f)
             .volume(0.8f)
             .trim(-4.9f)},
        {"DRUM woodblocks", "a square knocked through a ringing band-pass, very short",
         drum("Square", 1.0f, "Exp faster").filter1("BP 15dB", 0.62f, 0.7f).trim(0.6f)},
        {"DRUM OpenSpace", "a tom with a falling pitch in a large room and a 360 echo",
         drum("Tri", 0.5f, "Exp slow")
             .lfo2("Lfo 1 f", "Saw Down", synced("1/4"), 0.4f)
             .route("Filter 1->2")
             .filter1("LP Moog24", 0.45f, 0.3f)
             .filter2("Reverb big1", 0.5f, 0.5f)
             .echo("360", "BPM x1.5", 0.7f)
             .trim(-0.7f)},
        {"DRUM shaker", "high noise shaken on every sixteenth",
         drum("Noise", 1.0f, "Exp faster")
             .steps("Input volume", "Exp faster", "1", 1.0f, kEvery)
             .filter1("HP Moog24", 0.7f, 0.3f)
             .trim(-8.9f)},

        // ---- ATM ----
        {"ATM Data Highway", "sample-and-hold noise through a band that jumps in sixteenths",
         atmosphere("Random", 1.0f)
             .filter1("BP Moog", 0.6f, 0.5f)
             .lfo2("f Filter 1", "Random", synced("1/4"), 0.25f)
             .echo("Left-Right", "BPM x2", 0.75f)
             .trim(1.1f)},
        {"ATM Zipper", "a saw whose pitch ramps on every sixty-fourth: a zip",
         atmosphere("Saw Up", 1.0f)
             .steps("Lfo 1 f", "Ramp up", "1/4", 0.5f, kEvery)
             .filter1("HP Moog24", 0.4f, 0.3f)
             .trim(1.0f)},
        {"ATM Windish", "noise through a resonant band, gusting slowly",
         atmosphere("Noise", 1.0f)
             .filter1("BP Moog", 0.5f, 0.75f)
             .lfo2("f Filter 1", "Tri", hz(0.15f), 0.3f)
             .echo("360", "BPM x0.5", 0.6f)
             .trim(-2.1f)},
        {"ATM Storm", "wind noise over a low crackling rumble, dark, in a large hall",
         atmosphere("Noise", 1.0f)
             .osc2("Random", 0.25f, 1.0f)
             .route("Filter 1->2")
             .filter1("LP Moog24", 0.6f, 0.4f)
             .filter2("Reverb big2", 0.6f, 0.8f)
             .volume(0.8f)
             .trim(-5.4f)},
        {"ATM Lab Theory", "random harmonics through a comb that jumps at random",
         atmosphere("Rand Sine", 1.0f)
             .filter1("Comb2", 0.6f, 0.6f)
             .lfo2("f Filter 1", "Random", hz(3.0f), 0.2f)
             .echo("360", "BPM x3", 0.7f)
             .trim(-5.9f)},
        {"ATM Haunted House", "a wavering sine singing 'o' in a large hall",
         atmosphere("Sin", 1.0f)
             .lfo2("Lfo 1 f", "Sin", hz(0.3f), 0.06f)
             .route("Filter 1->2")
             .filter1("Vocal O", 0.5f, 0.5f)
             .filter2("Reverb big1", 0.8f, 0.85f)
             .echo("360 Rear", "BPM x1", 0.7f)
             .volume(0.7f)
             .trim(-12.6f)},
        {"ATM rollerballs", "low impulses through a drifting resonator, a triplet echo",
         atmosphere("Impulse", 0.5f)
             .filter1("Resonator", 0.45f, 0.7f)
             .lfo2("f Filter 1", "Tri", hz(0.4f), 0.15f)
             .echo("Left-Right", "BPM x3", 0.75f)
             .trim(8.9f)},
        {"ATM harmonic dirt", "layered saws warbled through a five-tap comb",
         atmosphere("Layer", 1.0f)
             .dist("Warble", 0.6f)
             .filter1("Comb5", 0.65f, 0.7f)
             .lfo2("f Filter 1", "Sin", hz(0.2f), 0.1f)
             .trim(-2.1f)},
        {"ATM brainwash", "strings through two phasers moving against each other",
         atmosphere("Strings", 1.0f)
             .route("1=L 2=R")
             .filter1("Phaser", 0.5f, 0.6f)
             .filter2("Phaser", 0.6f, 0.6f)
             .lfo2("f Filter 1+&2-", "Tri", hz(0.08f), 0.25f)},
        {"ATM screamer", "a saw through a singing band-pass, swept, clipped",
         atmosphere("Saw Up", 1.0f)
             .filter1("BP SVF", 0.55f, 0.8f)
             .lfo2("f Filter 1", "Sin", hz(0.5f), 0.2f)
             .dist("Hard clip", 0.7f)
             .volume(0.45f)
             .trim(2.0f)},
        {"ATM neurons", "impulses through a band that fires at random, a sixteenth echo",
         atmosphere("Impulse", 1.0f)
             .filter1("BP Moog", 0.55f, 0.7f)
             .lfo2("f Filter 1", "Random", hz(9.0f), 0.3f)
             .echo("360", "BPM x4", 0.7f)
             .trim(-3.9f)},
        {"ATM Drone", "two low saws, one two octaves down, a feedback echo",
         atmosphere("Saw Up", 0.5f)
             .osc2("Saw Up", 0.252f, 0.7f)
             .filter1("LP Moog24", 0.4f, 0.5f)
             .echo("Simple fb", "BPM x0.5", 0.7f)},
        {"ATM brainfly", "a triangle flying to random pitches in eighths",
         atmosphere("Tri", 1.0f)
             .lfo2("Lfo 1 f", "Random", synced("1/2"), 0.3f)
             .filter1("LP 30dB", 0.7f, 0.2f)
             .echo("360", "BPM x1.66", 0.75f)
             .trim(-4.2f)},
        {"ATM science fiction", "a sine through the FM filter, the depth drifting, rear echo",
         atmosphere("Sin", 1.0f)
             .filter1("FM Sine", 0.55f, 0.6f)
             .lfo2("Q Filter 1", "Tri", hz(0.2f), 0.2f)
             .echo("360 Rear", "BPM x1.5", 0.75f)
             .trim(-5.2f)},
        {"ATM flyhigh", "a sine gliding up over four beats",
         atmosphere("Sin", 0.5f)
             .lfo2("Lfo 1 f", "Saw Up", synced("4"), 0.5f)
             .filter1("HP Moog24", 0.3f, 0.2f)
             .trim(-2.5f)},
        {"ATM birds", "a sine tweeting at random pitches",
         atmosphere("Sin", 1.0f)
             .lfo2("Lfo 1 f", "Random", hz(6.0f), 0.4f)
             .filter1("HP Moog24", 0.5f, 0.2f)
             .echo("Left-Right", "BPM x3", 0.7f)
             .trim(5.3f)},
        {"ATM Ghosts", "random harmonics with drifting formants in a large hall",
         atmosphere("Rand Sine", 1.0f)
             .route("Filter 1->2")
             .filter1("Vocals", 0.4f, 0.6f)
             .filter2("Reverb big2", 0.7f, 0.85f)
             .lfo2("f Filter 1", "Tri", hz(0.1f), 0.3f)
             .trim(-5.9f)},
        {"ATM Beep robot", "a square beeping a pattern at random pitches",
         atmosphere("Square", 1.0f)
             .steps("Input volume", "Pulse", "1", 1.0f, "x.x..x.xx..x.x..")
             .lfo2("Lfo 1 f", "Random", synced("1/4"), 0.3f)
             .filter1("LP Moog24", 0.65f, 0.3f)
             .volume(0.45f)
             .trim(-3.7f)},
        {"ATM membib", "a triangle with a quick trill",
         atmosphere("Tri", 1.0f)
             .lfo2("Lfo 1 f", "Square", hz(9.0f), 0.06f)
             .filter1("LP Moog6", 0.6f, 0.3f)
             .trim(-5.4f)},
        {"ATM calling_out", "a saw calling 'o' in a room, a rear echo",
         atmosphere("Saw Up", 1.0f)
             .filter1("Vocal O", 0.45f, 0.6f)
             .lfo2("f Filter 1", "Tri", synced("2"), 0.3f)
             .route("Filter 1->2")
             .filter2("Reverb med1", 0.6f, 0.6f)
             .echo("Rear", "BPM x0.5", 0.7f)
             .trim(1.6f)},
        {"ATM lucky harmonics", "random harmonics, thinned, in a small room with a 360 echo",
         atmosphere("Rand Sine", 1.0f)
             .route("Filter 1->2")
             .filter1("HP 30dB", 0.3f, 0.1f)
             .filter2("Reverb small1", 0.6f, 0.6f)
             .trim(-1.6f)},
        {"ATM drrrr", "a low saw with a fast tremolo: drrrr",
         atmosphere("Saw Up", 0.5f)
             .lfo2("Volume", "Square", hz(25.0f), 0.8f)
             .filter1("LP Moog24", 0.45f, 0.5f)
             .trim(0.6f)},
        {"ATM random", "low sample-and-hold noise under a ladder that jumps at random",
         atmosphere("Random", 0.5f)
             .filter1("LP Moog24", 0.5f, 0.6f)
             .lfo2("f Filter 1", "Random", hz(4.0f), 0.35f)
             .trim(2.1f)},
        {"ATM neurons", "noise through a resonator whose pitch fires at random",
         atmosphere("Noise", 1.0f)
             .filter1("Resonator", 0.55f, 0.8f)
             .lfo2("f Filter 1", "Random", hz(12.0f), 0.25f)
             .trim(8.5f)},
        {"ATM earthquake", "dark noise over a sub sine, driven, in a large hall",
         atmosphere("Noise", 1.0f)
             .osc2("Sin", 0.25f, 0.8f)
             .route("Filter 1->2")
             .filter1("LP Moog24", 0.2f, 0.5f)
             .filter2("Reverb big1", 0.4f, 0.6f)
             .dist("Tube amp", 0.68f)
             .noEcho()
             .trim(-13.5f)},

        // ---- FX ----
        {"FX Timestretch", "a saw through a delay swept like a tape grain",
         effect("Saw Up", 1.0f)
             .route("Filter 1->2")
             .filter1("Delay", 0.05f, 0.0f)
             .filter2("Comb1", 0.7f, 0.4f)
             .lfo2("f Filter 1", "Saw Up", hz(6.0f), 0.06f)
             .trim(-2.4f)},
        {"FX Scratch", "a saw scratched up and down in pitch",
         effect("Saw Up", 1.0f)
             .lfo2("Lfo 1 f", "Tri", synced("1/2"), 0.8f)
             .filter1("LP Moog24", 0.6f, 0.4f)
             .trim(6.1f)},
        {"FX Star Pilot", "a sine zapping upwards on every beat, 360 echo",
         effect("Sin", 1.0f)
             .lfo2("Lfo 1 f", "Saw Up", synced("1"), 0.9f)
             .filter1("HP 30dB", 0.3f, 0.2f)
             .echo("360", "BPM x1.5", 0.8f)
             .trim(-2.4f)},
        {"FX gamefx", "a square blipping down in pitch, crushed",
         effect("Square", 0.5f)
             .steps("Lfo 1 f", "Ramp down", "1/2", 0.8f, "x.x.x.x.........")
             .dist("Bitcrush", 0.4f)
             .trim(-4.8f)},
        {"FX laserdrone", "a low saw zapping down eight times a second",
         effect("Saw Up", 0.5f)
             .lfo2("Lfo 1 f", "Saw Down", hz(8.0f), 0.5f)
             .filter1("LP Moog24", 0.6f, 0.6f)
             .echo("Left-Right", "BPM x4", 0.6f)
             .trim(5.6f)},
        {"FX laserfix2", "a square zapping down on every sixteenth, rear echo",
         effect("Square", 1.0f)
             .lfo2("Lfo 1 f", "Saw Down", synced("1/4"), 1.0f)
             .echo("Rear", "BPM x2", 0.6f)
             .trim(1.1f)},
        {"FX laserfix", "a sine zapping down on every eighth",
         effect("Sin", 1.0f)
             .lfo2("Lfo 1 f", "Saw Down", synced("1/2"), 1.0f)
             .filter1("HP Moog24", 0.4f, 0.3f)
             .trim(-2.4f)},
        {"FX steamtrain", "high noise chuffing on the eighths",
         effect("Noise", 1.0f)
             .steps("Input volume", "Exp med", "1", 1.0f, "x.x.x.x.x.x.x.x.")
             .filter1("HP Moog24", 0.55f, 0.4f)
             .trim(-7.7f)},
        {"FX noisedown", "noise under a low-pass falling over two beats from every note, 360 echo",
         effect("Noise", 1.0f)
             .filter1("LP Moog24", 0.25f, 0.6f)
             .lfo2("f Filter 1", "Saw Down", synced("2"), 0.65f)
             .echo("360", "BPM x1", 0.7f)
             .trim(6.4f)},
        {"FX echolot", "a sonar ping with a long echo in a large hall",
         effect("Sin", 1.0f)
             .steps("Input volume", "Exp slow", "4", 1.0f, kFirst)
             .route("Filter 1->2")
             .filter1("LP 30dB", 0.75f, 0.1f)
             .filter2("Reverb big1", 0.6f, 0.6f)
             .echo("Simple", "BPM x0.66", 0.85f)
             .volume(0.9f)
             .trim(-9.7f)},
        {"FX Evacuate now", "a siren wailing over two beats, clipped",
         effect("Saw Up", 1.0f)
             .lfo2("Lfo 1 f", "Tri", synced("2"), 0.4f)
             .filter1("LP 30dB", 0.75f, 0.2f)
             .dist("Hard clip", 0.64f)
             .echo("360", "BPM x0.66", 0.65f)
             .trim(-4.0f)},
        {"FX Signal freaqs", "random harmonics through the FM saw filter, its rate jumping",
         effect("Rand Sine", 1.0f)
             .filter1("FM Saw", 0.6f, 0.7f)
             .lfo2("f Filter 1", "Random", hz(5.0f), 0.3f)
             .trim(8.7f)},
        {"FX SimpleSiren", "a square rising and falling slowly in pitch",
         effect("Square", 0.75f).lfo2("Lfo 1 f", "Sin", hz(0.7f), 0.25f).filter1("LP Moog24", 0.7f, 0.3f).trim(-0.7f)},
        {"FX SteamEngine", "noise and a low square chugging on the eighths",
         effect("Noise", 1.0f)
             .osc2("Square", 0.25f, 0.4f)
             .steps("Input volume", "Exp fast", "2", 1.0f, "x.x.x.x.x.x.x.x.")
             .filter1("BP Moog", 0.5f, 0.4f)
             .trim(2.2f)},
        {"FX Wild FM", "a saw through the FM filter, the rate jumping in sixteenths",
         effect("Saw Up", 1.0f)
             .filter1("FM Sine", 0.7f, 0.9f)
             .lfo2("f Filter 1", "Random", synced("1/4"), 0.2f)
             .trim(7.3f)},
        {"FX FM Evil", "a low square through the FM triangle filter, driven",
         effect("Square", 0.5f)
             .route("Filter 1->2")
             .filter1("FM Tri", 0.45f, 0.8f)
             .filter2("LP Moog24", 0.5f, 0.5f)
             .dist("Tube amp", 0.68f)
             .lfo2("Q Filter 1", "Sin", hz(0.3f), 0.2f)
             .trim(-0.8f)},
    };
}

}  // namespace presets
