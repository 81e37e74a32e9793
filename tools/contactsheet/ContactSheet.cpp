// cordane-contact-sheet FOLDER [options]: a contact sheet of rendered programs.
// For every WAV file of a folder written by `cordane-host render-all` it
// prints one line of measurements (level, spectral centroid, how much level
// and centroid move over time, stereo width, how much of the time it sounds,
// the level of its tail) and draws one small labelled spectrogram, with the
// level over time traced across it, into one PNG.
//
// Measurements, from frames of 2048 samples every 512 (Hann window):
//   level      RMS of both channels over the whole file, dBFS; peak likewise
//   centroid   spectral centroid of the long-term spectrum (20 Hz .. 20 kHz), Hz
//   lvl sd     standard deviation of the frame level, dB, over sounding frames
//   flux       mean change of the frame level from one frame to the next, dB:
//              large for chopped, gated or percussive sound, small for slow sound
//   cent sd    standard deviation of the frame centroid, octaves, over sounding frames
//   width      RMS of the side signal (L - R) over RMS of the mid signal (L + R)
//   duty       share of frames within 20 dB of the loudest frame
//   tail       level of the file's last half second against the whole file, dB
// A frame sounds when its level lies within 50 dB of the loudest frame and
// above -100 dBFS.

#include <cairo.h>
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Must stay a power of two, because fft() halves its way through the frame. At 44100 Hz a bin is
// about 21.5 Hz wide and a hop about 11.6 ms long.
constexpr int kFrame = 2048;
constexpr int kHop = 512;
constexpr double kPi = 3.14159265358979323846;

constexpr char kHelp[] =
    "usage: cordane-contact-sheet FOLDER [options]\n"
    "\n"
    "Measures every program rendered into FOLDER by `cordane-host render-all` (it\n"
    "reads FOLDER/programs.tsv, or else every .wav file in name order), prints one\n"
    "line per program and draws a PNG of labelled spectrograms.\n"
    "\n"
    "options:\n"
    "  --png FILE               the picture (default FOLDER/contact-sheet.png)\n"
    "  --text FILE              also write the table to FILE (default FOLDER/contact-sheet.txt)\n"
    "  --programs FIRST[-LAST]  only these program numbers\n"
    "  --columns N              tiles per row (default 8)\n"
    "  --help                   this text\n";

// One program to measure. The number comes from the index file, or is counted from 0 when the
// folder is listed instead.
struct Entry {
    int number = -1;
    std::string name;
    std::filesystem::path file;
};

// The measurements of one file. The value -200 stands for silence, matching the floor of toDb().
// `spectrogram` and `frameLevel` grow together in analyse(), so one index addresses the same frame
// in both.
struct Analysis {
    double level = -200.0, peak = -200.0, centroid = 0.0, levelSd = 0.0, flux = 0.0, centroidSd = 0.0;
    double width = 0.0, duty = 0.0, tail = -200.0;
    std::vector<std::vector<float>> spectrogram;  // per frame, power per FFT bin
    std::vector<double> frameLevel;  // dBFS per frame
    double sampleRate = 44100.0;
};

// Takes a mean square, not an amplitude: a full-scale sine has power 0.5 and gives about -3 dB.
// The floor meets the formula at 1e-20, which is exactly -200 dB, and keeps minus infinity out of
// later sums.
double toDb(double power) { return power > 1e-20 ? 10.0 * std::log10(power) : -200.0; }

// In-place forward transform by iterative radix-2 steps, without scaling; the caller applies its
// own. The length must be a power of two.
void fft(std::vector<std::complex<double>>& a) {
    const size_t n = a.size();
    // Reorders the input by bit-reversed index. j counts with its highest bit first, so for n = 8
    // it runs 0, 4, 2, 6, 1, 5, 3, 7. Swapping only when i < j exchanges each pair once; without
    // the test a second swap would undo the first.
    for (size_t i = 1, j = 0; i < n; ++i) {
        size_t bit = n >> 1;
        for (; (j & bit) != 0; bit >>= 1) j ^= bit;
        j ^= bit;
        if (i < j) std::swap(a[i], a[j]);
    }
    // Each pass joins neighbouring transforms of len / 2 into one of len. u steps through the
    // roots of unity by repeated multiplication, starting again at 1 for every block.
    for (size_t len = 2; len <= n; len <<= 1) {
        const std::complex<double> w = std::polar(1.0, -2.0 * kPi / static_cast<double>(len));
        for (size_t i = 0; i < n; i += len) {
            std::complex<double> u = 1.0;
            for (size_t k = 0; k < len / 2; ++k) {
                const std::complex<double> x = a[i + k], y = a[i + k + len / 2] * u;
                a[i + k] = x + y;
                a[i + k + len / 2] = x - y;
                u *= w;
            }
        }
    }
}

// Loads a file as two channels of equal length. Mono is copied to both sides and channels beyond
// the second are ignored. The outputs are written only on success.
bool readStereo(const std::filesystem::path& path, std::vector<float>* left, std::vector<float>* right, double* rate) {
    // libsndfile expects the format field to be zero when it opens a file for reading, hence the
    // braces.
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (file == nullptr) return false;
    std::vector<float> data(static_cast<size_t>(info.frames) * static_cast<size_t>(info.channels));
    const sf_count_t got = sf_readf_float(file, data.data(), info.frames);
    sf_close(file);
    // A file without a single frame counts as unreadable. The outputs are sized by the frames
    // actually read, which may be fewer than the header announces.
    if (got <= 0 || info.channels <= 0) return false;
    left->resize(static_cast<size_t>(got));
    right->resize(static_cast<size_t>(got));
    const auto ch = static_cast<size_t>(info.channels);
    for (size_t i = 0; i < static_cast<size_t>(got); ++i) {
        (*left)[i] = data[i * ch];
        (*right)[i] = data[i * ch + (ch > 1 ? 1 : 0)];
    }
    *rate = info.samplerate;
    return true;
}

// Works in three passes: whole-file sums over the samples, then overlapping frames with a spectrum
// each, then statistics over those frames. Both channels must have the same length, as only the
// left one's is checked.
Analysis analyse(const std::vector<float>& left, const std::vector<float>& right, double rate) {
    Analysis a;
    a.sampleRate = rate;
    const size_t n = left.size();
    double sum = 0.0, mid = 0.0, side = 0.0, peak = 0.0;
    for (size_t i = 0; i < n; ++i) {
        const double l = left[i], r = right[i];
        sum += l * l + r * r;
        // Mid and side leave out the usual factor of one half, which cancels in the ratio.
        // Identical channels give a width of 0; sound in one channel only gives 1.
        mid += (l + r) * (l + r);
        side += (l - r) * (l - r);
        peak = std::max({peak, std::fabs(l), std::fabs(r)});
    }
    a.level = toDb(sum / (2.0 * std::max<size_t>(n, 1)));
    a.peak = peak > 0.0 ? 20.0 * std::log10(peak) : -200.0;
    a.width = mid > 0.0 ? std::sqrt(side / mid) : 0.0;
    // At 44100 Hz this is the last 22050 samples. A file no longer than that is all tail, so its
    // tail reads 0 dB against the whole.
    const size_t tailFrom = n > static_cast<size_t>(rate / 2) ? n - static_cast<size_t>(rate / 2) : 0;
    double tailSum = 0.0;
    for (size_t i = tailFrom; i < n; ++i) tailSum += left[i] * left[i] + right[i] * right[i];
    a.tail = toDb(tailSum / (2.0 * std::max<size_t>(n - tailFrom, 1))) - a.level;

    std::vector<double> window(kFrame);
    // Bins scaled so that a sine of amplitude A shows its power A * A / 2 in its bin.
    double windowSum = 0.0;
    for (int i = 0; i < kFrame; ++i) {
        window[static_cast<size_t>(i)] = 0.5 - 0.5 * std::cos(2.0 * kPi * i / kFrame);
        windowSum += window[static_cast<size_t>(i)];
    }
    // A sine of amplitude A centred on a bin gives a magnitude of A / 2 times the window sum. Here
    // the sum is 1024, so A = 1 gives 512, and 512 * 512 * 2 / (1024 * 1024) = 0.5.
    const double binScale = 2.0 / (windowSum * windowSum);
    const double binHz = rate / kFrame;
    // Real input has a mirrored spectrum, so bins 0 to kFrame / 2 hold all of it.
    std::vector<double> longTerm(kFrame / 2 + 1, 0.0);
    std::vector<double> frameCentroid;
    std::vector<std::complex<double>> buffer(kFrame);
    // The test for start == 0 guarantees one frame even for a file shorter than kFrame, padded
    // with zeros below. Otherwise only full frames count: 3000 samples give frames at 0 and 512,
    // and the rest enters the whole-file sums only.
    for (size_t start = 0; start + kFrame <= n || start == 0; start += kHop) {
        double power = 0.0;
        for (int i = 0; i < kFrame; ++i) {
            const size_t at = start + static_cast<size_t>(i);
            const double l = at < n ? left[at] : 0.0, r = at < n ? right[at] : 0.0;
            power += l * l + r * r;
            // The spectrum is that of the mono mix, so content of opposite sign in the two
            // channels cancels here, while the frame level above still counts it. The level is
            // also taken before the window, which keeps it comparable with the whole-file level.
            buffer[static_cast<size_t>(i)] = window[static_cast<size_t>(i)] * 0.5 * (l + r);
        }
        a.frameLevel.push_back(toDb(power / (2.0 * kFrame)));
        fft(buffer);
        std::vector<float> bins(kFrame / 2 + 1);
        double weighted = 0.0, total = 0.0;
        for (int k = 0; k <= kFrame / 2; ++k) {
            const double p = std::norm(buffer[static_cast<size_t>(k)]) * binScale;
            bins[static_cast<size_t>(k)] = static_cast<float>(p);
            const double f = k * binHz;
            // Bins outside the band, DC among them, stay out of the centroids but are still stored
            // for the picture.
            if (f >= 20.0 && f <= 20000.0) {
                weighted += f * p;
                total += p;
                longTerm[static_cast<size_t>(k)] += p;
            }
        }
        frameCentroid.push_back(total > 0.0 ? weighted / total : 0.0);
        a.spectrogram.push_back(std::move(bins));
        if (start + kFrame > n) break;
    }
    // Uses the power summed over all frames, so loud frames weigh more than quiet ones; this is
    // not the mean of the frame centroids.
    double weighted = 0.0, total = 0.0;
    for (int k = 0; k <= kFrame / 2; ++k) {
        weighted += k * binHz * longTerm[static_cast<size_t>(k)];
        total += longTerm[static_cast<size_t>(k)];
    }
    a.centroid = total > 0.0 ? weighted / total : 0.0;

    // Dereferencing is valid because the loop above produces at least one frame.
    const double loudest = *std::max_element(a.frameLevel.begin(), a.frameLevel.end());
    std::vector<size_t> sounding;
    size_t near = 0;
    for (size_t f = 0; f < a.frameLevel.size(); ++f) {
        // With the loudest frame at -12 dBFS, frames above -62 sound and frames above -32 count
        // towards the duty. When the loudest is below -50, the fixed -100 limit takes over.
        if (a.frameLevel[f] > loudest - 50.0 && a.frameLevel[f] > -100.0) sounding.push_back(f);
        if (a.frameLevel[f] > loudest - 20.0) ++near;
    }
    a.duty = static_cast<double>(near) / static_cast<double>(a.frameLevel.size());
    // With fewer than two sounding frames there is no spread to measure, and the three values keep
    // their default of 0.
    if (sounding.size() > 1) {
        double mean = 0.0, meanOct = 0.0;
        for (const size_t f : sounding) {
            mean += a.frameLevel[f];
            // Centroids are compared as logarithms, so 200 to 400 Hz counts as much as 2 to 4 kHz.
            // The lower bound of 20 Hz keeps the 0 of an empty spectrum out of log2.
            meanOct += std::log2(std::max(frameCentroid[f], 20.0));
        }
        mean /= static_cast<double>(sounding.size());
        meanOct /= static_cast<double>(sounding.size());
        double var = 0.0, varOct = 0.0, flux = 0.0;
        size_t steps = 0;
        for (size_t i = 0; i < sounding.size(); ++i) {
            const size_t f = sounding[i];
            var += (a.frameLevel[f] - mean) * (a.frameLevel[f] - mean);
            const double o = std::log2(std::max(frameCentroid[f], 20.0)) - meanOct;
            varOct += o * o;
            // Only frames that follow each other directly form a step. With sounding frames 4, 5
            // and 9, the change from 4 to 5 counts and the jump across the gap does not.
            if (i > 0 && sounding[i - 1] + 1 == f) {
                flux += std::fabs(a.frameLevel[f] - a.frameLevel[f - 1]);
                ++steps;
            }
        }
        a.levelSd = std::sqrt(var / static_cast<double>(sounding.size()));
        a.centroidSd = std::sqrt(varOct / static_cast<double>(sounding.size()));
        a.flux = steps > 0 ? flux / static_cast<double>(steps) : 0.0;
    }
    return a;
}

// Colour of a bin's level in dBFS for the spectrogram: black below -100 dB,
// through blue, red and yellow to white at -10 dB and above.
void heat(double db, double* r, double* g, double* b) {
    // Maps -100 .. -10 dB to 0 .. 1. For example -55 dB gives t = 0.5, hence red 0.7, green 0 and
    // blue 0.5.
    const double t = std::clamp((db + 100.0) / 90.0, 0.0, 1.0);
    *r = std::clamp(3.0 * t - 0.8, 0.0, 1.0);
    *g = std::clamp(3.0 * t - 1.8, 0.0, 1.0);
    *b = std::clamp(t < 0.45 ? 2.2 * t : 2.0 - 3.0 * t, 0.0, 1.0) + std::clamp(3.0 * t - 2.4, 0.0, 1.0);
}

constexpr int kTileWidth = 230;
constexpr int kSpectrumHeight = 92;
constexpr int kLabelHeight = 28;
constexpr int kGap = 6;
// The range of the logarithmic frequency axis, about 9.4 octaves; spread over 92 rows, each row
// covers roughly a tenth of an octave.
constexpr double kLowHz = 30.0, kHighHz = 20000.0;

// Draws one tile with its top left corner at (x0, y0): the label strip first, the spectrogram
// below it, grid and level curve on top. The analysis must hold at least one frame, or frames - 1
// would wrap around. Colour, line width and font of the context are left changed.
void drawTile(cairo_t* cr, int x0, int y0, const Entry& entry, const Analysis& a) {
    const int y1 = y0 + kLabelHeight;
    // The spectrogram: time across, log frequency upwards.
    cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kTileWidth, kSpectrumHeight);
    unsigned char* pixels = cairo_image_surface_get_data(image);
    // Cairo chooses the row length in bytes, which may exceed the width times 4, so rows must be
    // addressed through the stride.
    const int stride = cairo_image_surface_get_stride(image);
    const size_t frames = a.spectrogram.size();
    const double binHz = a.sampleRate / kFrame;
    for (int x = 0; x < kTileWidth; ++x) {
        // Stretches or squeezes the whole file to the tile's width: of 1000 frames, column 115
        // shows frame 500. Longer files skip frames and short ones repeat them, so the time scale
        // differs between tiles.
        const size_t f = std::min(frames - 1, static_cast<size_t>(static_cast<double>(x) * frames / kTileWidth));
        const std::vector<float>& bins = a.spectrogram[f];
        for (int y = 0; y < kSpectrumHeight; ++y) {
            // Row 0 is the top and holds the highest band. The upper edge of a row is the lower
            // edge of the row above, so the bands leave no gaps.
            const double lo =
                kLowHz * std::pow(kHighHz / kLowHz, static_cast<double>(kSpectrumHeight - 1 - y) / kSpectrumHeight);
            const double hi =
                kLowHz * std::pow(kHighHz / kLowHz, static_cast<double>(kSpectrumHeight - y) / kSpectrumHeight);
            const auto k0 = static_cast<size_t>(std::floor(lo / binHz));
            // Low rows are narrower than a bin and share one: at 44100 Hz the bottom row, 30 to
            // 32.2 Hz, falls wholly in bin 1. High rows span many bins, and taking their maximum
            // keeps a single narrow peak visible.
            const auto k1 = std::max(k0, static_cast<size_t>(std::floor(hi / binHz)));
            double p = 0.0;
            // The bound on k matters at sample rates below 40 kHz, where the top rows lie above
            // the highest bin; they stay at zero power and come out black.
            for (size_t k = k0; k <= k1 && k < bins.size(); ++k) p = std::max(p, static_cast<double>(bins[k]));
            double r = 0, g = 0, b = 0;
            heat(toDb(p), &r, &g, &b);
            unsigned char* px = pixels + y * stride + x * 4;
            // CAIRO_FORMAT_RGB24 keeps blue in the lowest byte of a 32-bit word, which on a
            // little-endian machine puts the bytes in the order blue, green, red, unused.
            px[0] = static_cast<unsigned char>(255 * std::min(b, 1.0));
            px[1] = static_cast<unsigned char>(255 * g);
            px[2] = static_cast<unsigned char>(255 * r);
        }
    }
    // Cairo has to be told that the pixels were changed behind its back before it uses the surface
    // again.
    cairo_surface_mark_dirty(image);
    cairo_set_source_surface(cr, image, x0, y1);
    cairo_paint(cr);
    // This drops only the reference held here; the context keeps its own for as long as the image
    // is its source.
    cairo_surface_destroy(image);

    // Grid lines at 100 Hz, 1 kHz and 10 kHz.
    cairo_set_line_width(cr, 1.0);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.25);
    for (const double f : {100.0, 1000.0, 10000.0}) {
        const double y = y1 + kSpectrumHeight * (1.0 - std::log(f / kLowHz) / std::log(kHighHz / kLowHz));
        // The half pixel puts a line of width 1 on the centre of a pixel row; on a boundary it
        // would smear over two rows.
        cairo_move_to(cr, x0, std::floor(y) + 0.5);
        cairo_line_to(cr, x0 + kTileWidth, std::floor(y) + 0.5);
    }
    cairo_stroke(cr);

    // The frame level, -80 .. 0 dBFS over the tile's height.
    cairo_set_source_rgb(cr, 0.3, 1.0, 0.4);
    cairo_set_line_width(cr, 1.2);
    for (int x = 0; x < kTileWidth; ++x) {
        const size_t f = std::min(frames - 1, static_cast<size_t>(static_cast<double>(x) * frames / kTileWidth));
        // -40 dBFS gives 0.5, the middle of the tile. Anything quieter than -80 runs along the
        // bottom edge.
        const double t = std::clamp((a.frameLevel[f] + 80.0) / 80.0, 0.0, 1.0);
        const double y = y1 + kSpectrumHeight * (1.0 - t);
        if (x == 0)
            cairo_move_to(cr, x0 + x, y);
        else
            cairo_line_to(cr, x0 + x, y);
    }
    cairo_stroke(cr);

    // The label: number and name, then the main measurements.
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_select_font_face(cr, "Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, 11.0);
    char text[128];
    std::snprintf(text, sizeof text, "%03d %s", entry.number, entry.name.c_str());
    cairo_move_to(cr, x0 + 2, y0 + 11);
    cairo_show_text(cr, text);
    cairo_select_font_face(cr, "Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, 9.5);
    std::snprintf(text, sizeof text, "%.0f dB  %.0f Hz  flux %.1f  w %.2f  duty %.2f", a.level, a.centroid, a.flux,
                  a.width, a.duty);
    cairo_move_to(cr, x0 + 2, y0 + 24);
    cairo_show_text(cr, text);
}

// Prefers the index file and lists the folder only if that yields nothing, be it missing or
// without a usable line.
std::vector<Entry> entriesOf(const std::filesystem::path& folder) {
    std::vector<Entry> entries;
    std::ifstream index(folder / "programs.tsv");
    std::string line;
    while (index && std::getline(index, line)) {
        std::istringstream fields(line);
        std::string number, name, file;
        // The third field takes the rest of the line. Lines with fewer than three fields are
        // skipped, and a number that can't be parsed becomes 0.
        if (!std::getline(fields, number, '\t') || !std::getline(fields, name, '\t') || !std::getline(fields, file))
            continue;
        entries.push_back({std::atoi(number.c_str()), name, folder / file});
    }
    if (!entries.empty()) return entries;
    std::vector<std::filesystem::path> files;
    // With the error code an unreadable folder gives an empty list instead of an exception, and
    // main() reports that no programs were found.
    std::error_code error;
    for (const auto& item : std::filesystem::directory_iterator(folder, error))
        if (item.path().extension() == ".wav") files.push_back(item.path());
    // Directory order is unspecified, and the numbers come from the position, so sorting keeps
    // them stable between runs.
    std::sort(files.begin(), files.end());
    int number = 0;
    for (const auto& f : files) entries.push_back({number++, f.stem().string(), f});
    return entries;
}

// Returns the exit status, so that main() can report and leave in one statement.
int fail(const std::string& message) {
    std::fprintf(stderr, "cordane-contact-sheet: %s\n", message.c_str());
    return 1;
}

}  // namespace

// Measures every selected program before it prints or draws anything, so one unreadable file ends
// the run without a partial table or picture.
int main(int argc, char** argv) {
    std::vector<std::string> positional;
    std::string png, textFile;
    int first = 0, last = 1 << 30, columns = 8;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--help" || a == "-h") {
            std::fputs(kHelp, stdout);
            return 0;
        }
        if (a.compare(0, 2, "--") != 0) {
            positional.push_back(a);
            continue;
        }
        // Every option left at this point takes a value, so it is fetched before the name is
        // checked; an unknown option in last place is therefore reported as lacking a value.
        if (i + 1 >= argc) return fail(a + " needs a value (see --help)");
        const std::string v = argv[++i];
        if (a == "--png") {
            png = v;
        } else if (a == "--text") {
            textFile = v;
        } else if (a == "--programs") {
            const size_t dash = v.find('-');
            // "12-20" gives 12 to 20. "7" has no dash, so substr takes the whole string and the
            // range is 7 to 7.
            first = std::atoi(v.substr(0, dash).c_str());
            last = dash == std::string::npos ? first : std::atoi(v.substr(dash + 1).c_str());
        } else if (a == "--columns") {
            // At least one column is needed, since the layout divides by the column count; text
            // that isn't a number becomes 0 and is raised to 1.
            columns = std::clamp(std::atoi(v.c_str()), 1, 64);
        } else {
            return fail("unknown option " + a + " (see --help)");
        }
    }
    if (positional.size() != 1) return fail("needs the FOLDER that render-all wrote (see --help)");
    const std::filesystem::path folder = positional[0];
    if (png.empty()) png = (folder / "contact-sheet.png").string();
    if (textFile.empty()) textFile = (folder / "contact-sheet.txt").string();

    std::vector<Entry> entries;
    for (const Entry& e : entriesOf(folder))
        if (e.number >= first && e.number <= last) entries.push_back(e);
    if (entries.empty()) return fail("no rendered programs in " + folder.string());

    std::ostringstream table;
    table << "  #  program                    level   peak  centroid  lvl sd   flux  cent sd  width  duty   tail\n"
          << "                                  dBFS   dBFS        Hz      dB     dB      oct                  dB\n";
    std::vector<Analysis> analyses;
    for (const Entry& e : entries) {
        std::vector<float> left, right;
        double rate = 0.0;
        if (!readStereo(e.file, &left, &right, &rate)) return fail(e.file.string() + ": cannot be read");
        analyses.push_back(analyse(left, right, rate));
        // The reference holds only until the next push_back, which may move the elements.
        const Analysis& a = analyses.back();
        char line[256];
        std::snprintf(line, sizeof line, "%3d  %-24s %7.1f %6.1f %9.0f %7.2f %6.2f %8.2f %6.2f %5.2f %6.1f\n", e.number,
                      e.name.c_str(), a.level, a.peak, a.centroid, a.levelSd, a.flux, a.centroidSd, a.width, a.duty,
                      a.tail);
        table << line;
    }
    std::fputs(table.str().c_str(), stdout);
    // The temporary stream closes at the end of the statement, so the table is on disk before
    // drawing starts.
    std::ofstream(textFile, std::ios::trunc) << table.str();

    const int count = static_cast<int>(entries.size());
    // Fewer programs than columns narrow the picture instead of leaving empty space. The row count
    // rounds up: 10 programs in 8 columns give 17 / 8 = 2 rows.
    const int cols = std::min(columns, count);
    const int rows = (count + cols - 1) / cols;
    const int width = cols * (kTileWidth + kGap) + kGap;
    const int height = rows * (kLabelHeight + kSpectrumHeight + kGap) + kGap;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 0.12, 0.12, 0.14);
    cairo_paint(cr);
    for (int i = 0; i < count; ++i) {
        // With 8 columns, tile 9 lands in column 1 of row 1, at x = 6 + 236 = 242 and y = 6 + 126
        // = 132.
        const int x = kGap + (i % cols) * (kTileWidth + kGap);
        const int y = kGap + (i / cols) * (kLabelHeight + kSpectrumHeight + kGap);
        drawTile(cr, x, y, entries[static_cast<size_t>(i)], analyses[static_cast<size_t>(i)]);
    }
    cairo_destroy(cr);
    const cairo_status_t written = cairo_surface_write_to_png(surface, png.c_str());
    // Released before the status is checked, so the failure path needs no cleanup of its own.
    cairo_surface_destroy(surface);
    if (written != CAIRO_STATUS_SUCCESS) return fail(png + ": cannot be written");
    // Goes to stderr, which leaves only the table on stdout for piping.
    std::fprintf(stderr, "wrote %s and %s\n", png.c_str(), textFile.c_str());
    return 0;
}
