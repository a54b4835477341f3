// Runs the real kestrix and compares standard output, standard error and the exit status.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <dirent.h>
#include <functional>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/settings.h"
#include "cli/console_job.h"
#include "support/test_support.h"
#include "ui/catalogues.h"

namespace {
const std::string kBanner =
    "Quarvel 2.9\n"
    "BMP to DDS texture converter\n"
    "https://www.marrowfen.example/kestrix/\n"
    " \n";
const std::string kConverted =
    "Preparing...\n"
    "Importing...\n"
    "Import complete, new files added: 1\n"
    "Converting...\n"
    "Conversion complete\n"
    "Files converted: 1 of 1\n";
const std::string kNothingImported =
    "Preparing...\n"
    "Importing...\n"
    "Import complete, new files added: 0\n"
    "Conversion stopped\n"
    "No input file(s) found. Please, add valid file(s) and try again!\n";
const std::string kHelp =
    " \n"
    "Usage: kestrix -i <filename> [options]\n"
    " \n"
    "  kestrix -i example.bmp\n"
    "  kestrix -i /tmp/example.bmp\n"
    "  kestrix -i /tmp/example.bmp -o ~/converted\n"
    "  kestrix -i /tmp/example.bmp -o ~/converted --jpg-quality=95\n"
    " \n"
    "Options:\n"
    " \n"
    "  -h, -?, --help            Display this help and exit\n"
    "  -i FILE, --input=FILE     Set input file\n"
    "  -o PATH, --output=PATH    Set output folder\n"
    "  -c STR, --conversion=STR  Set output extension, STR = (jpg | bmp | ...)\n"
    " \n"
    "Advanced options:\n"
    " \n"
    "  --dds-compression=STR     Set DDS compression, STR = (auto | dxt1 | dxt5 | none)\n"
    "  --width=NUM               Set output image width\n"
    "  --height=NUM              Set output image height\n"
    "  --filename-mask=STR       Define output filename format\n"
    "  --flip-horizontal         Flip output image horizontally\n"
    "  --flip-vertical           Flip output image vertically\n"
    "  --brightness=NUM          Set output image brightness, NUM = -100..100\n"
    "  --contrast=NUM            Set output image contrast, NUM = -100..100\n"
    "  --gamma=NUM               Set output image gamma, NUM = 0.01..9.99\n"
    "  --invert                  Invert output image\n"
    "  --greyscale               Greyscale output image\n"
    "  --profile=FILE            Set configuration file with required settings\n"
    "    ...                     Refer documentation for all available options\n"
    " \n"
    "Other options:\n"
    " \n"
    "  -q, --quiet               Don't print status messages to stdout\n"
    "  -d, --debug               Print debug information to stdout\n"
    "  -p, --pause               Pause at exit\n"
    "  -v, --version             Display version information and exit\n";

// Appends v low byte first, the little-endian order that the BMP header fields need.
void Put16(std::string& s, uint16_t v) { s += char(v & 255), s += char(v >> 8); }
// Appends the low half first, so Put32(s, 54) appends the hex bytes 36 00 00 00.
void Put32(std::string& s, uint32_t v) { Put16(s, uint16_t(v & 0xFFFF)), Put16(s, uint16_t(v >> 16)); }

// A small 24-bit bottom-up BMP with a colour gradient.
std::string SmallBmp(int width, int height) {
    // Each BMP row is padded to a multiple of 4 bytes. Width 8 gives 27 masked down to 24, width 2
    // gives 9 masked to 8, and width 512 gives 1536, the row size the cut-short test relies on.
    int pitch = (width * 3 + 3) & ~3;
    std::string bmp = "BM";
    // File header: "BM", the total size (14-byte file header plus 40-byte info header makes 54,
    // then the rows), two reserved zero halves, and the pixel data offset 54.
    Put32(bmp, uint32_t(54 + pitch * height)), Put32(bmp, 0), Put32(bmp, 54);
    // Info header: its own size 40, then the width and a positive height, which makes the rows run
    // bottom-up.
    Put32(bmp, 40), Put32(bmp, uint32_t(width)), Put32(bmp, uint32_t(height));
    // One plane, 24 bits per pixel, no compression, then the size of the pixel data.
    Put16(bmp, 1), Put16(bmp, 24), Put32(bmp, 0), Put32(bmp, uint32_t(pitch * height));
    // 2835 pixels per metre both ways (about 72 DPI), then zero palette colours and zero important
    // colours.
    Put32(bmp, 2835), Put32(bmp, 2835), Put32(bmp, 0), Put32(bmp, 0);
    for (int y = 0; y < height; ++y) {
        std::string row;
        // Pixels are stored blue, green, red. Blue grows with x, green grows with y and red stays
        // at 128, so each picture holds a gradient rather than one flat colour.
        for (int x = 0; x < width; ++x) row += char(x * 20), row += char(y * 20), row += char(128);
        // Pads the row with zero bytes up to the pitch.
        row.resize(size_t(pitch), '\0');
        bmp += row;
    }
    return bmp;
}

// The search resumes after the inserted text, so a replacement that itself contains `from` is not
// scanned again. For example, Replace("{dir}a", "{dir}", "/t/") gives "/t/a".
std::string Replace(std::string text, const std::string& from, const std::string& to) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// Counts entries whose names do not start with a dot, which leaves out "." and ".." and any hidden
// file. A folder that cannot be opened counts as 0.
int CountFiles(const std::string& folder) {
    int count = 0;
    if (DIR* dir = opendir(folder.c_str())) {
        while (dirent* entry = readdir(dir))
            if (entry->d_name[0] != '.') ++count;
        closedir(dir);
    }
    return count;
}

std::string ProgramFolder() {
    std::string path = QUARVEL_KESTRIX;
    // Keeps the trailing slash. A path without a slash gives an empty string, because npos + 1
    // wraps to 0.
    return path.substr(0, path.rfind('/') + 1);
}

// rfind with start position 0 can only match at the beginning, so this is true when any entry's
// name begins with "kestrix", the prefix the signal test looks for while the output is being
// written.
bool HasTemporaryFile(const std::string& folder) {
    bool found = false;
    if (DIR* dir = opendir(folder.c_str())) {
        while (dirent* entry = readdir(dir))
            if (std::string(entry->d_name).rfind("kestrix", 0) == 0) found = true;
        closedir(dir);
    }
    return found;
}

// Polls until the condition holds; false when it never did within the time.
bool WaitFor(const std::function<bool()>& condition, int seconds = 60) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    // The condition is checked at least once before the deadline is looked at, and then every 5
    // ms.
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

// Starts kestrix with the arguments, after `wrapper` when given; `prepare` runs in the child just
// before the program starts. Signals the test runner may have ignored or blocked act as usual.
pid_t StartKestrix(const std::vector<std::string>& arguments, const std::function<void()>& prepare = nullptr,
                   const std::vector<std::string>& wrapper = {}) {
    // The wrapper's words come first, so argv[0] is the wrapper when one is given, and execvp
    // looks it up in PATH.
    std::vector<std::string> words = wrapper;
    words.push_back(QUARVEL_KESTRIX);
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    // argv points into `words`, which lives until exec; the child gets its own copy of both at
    // fork.
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    pid_t child = fork();
    if (child == 0) {
        // Ignored dispositions and the blocked mask survive exec. Without this reset, a runner
        // that ignores SIGPIPE or blocks SIGINT would change how the program reacts to the tests'
        // signals and broken outputs.
        for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE, SIGXFSZ}) ::signal(signal, SIG_DFL);
        sigset_t none;
        sigemptyset(&none);
        sigprocmask(SIG_SETMASK, &none, nullptr);
        // Runs after the reset, so its changes (dup2 onto standard output, a umask, a new session)
        // are the last ones made before exec.
        if (prepare) prepare();
        execvp(argv[0], argv.data());
        // Reached only when exec failed. 127 matches the shell's "not found" status, and _exit
        // skips the atexit handlers and stdio buffers copied from the parent.
        _exit(127);
    }
    return child;
}

int WaitStatus(pid_t child) {
    // Stays -1 when waitpid fails.
    int status = -1;
    waitpid(child, &status, 0);
    return status;
}

// Fixture for the tests that run the real program. The suite fills one scratch folder with input
// files once, and each test reaches it through dir_.
class ConsoleTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        // Created once for the whole suite. Tests that need other inputs add their own files here
        // or use their own scratch folders.
        dir_ = ScratchFolder("console");
        WriteFileText(dir_ + "img.bmp", SmallBmp(8, 8));
        // Starts with the BMP signature but holds no valid header, for the damaged-image case.
        WriteFileText(dir_ + "broken.bmp", "BM this is not a bitmap at all");
        WriteFileText(dir_ + "empty.bmp", "");
        // A valid picture under a name without an extension. "dot." below ends in a dot, which
        // also counts as no extension.
        WriteFileText(dir_ + "noext", SmallBmp(2, 2));
        WriteFileText(dir_ + "dot.", SmallBmp(2, 2));
        // Both lists name a real BMP, so their rejection comes from the extension alone.
        WriteFileText(dir_ + "list.txt", dir_ + "img.bmp\n");
        WriteFileText(dir_ + "list.LST", dir_ + "img.bmp\n");
        // BMP content under a .jpg name, so it is refused by name, not by content.
        WriteFileText(dir_ + "photo.jpg", SmallBmp(2, 2));
        WriteFileText(dir_ + "comma.ini", "[CLI]\n--GAMMA=1,5\n");
        // A folder here and a FIFO and a device link below, each with a .bmp name, for the "Is a
        // directory" and "Not a regular file" checks.
        mkdir((dir_ + "folder.bmp").c_str(), 0755);
        mkfifo((dir_ + "pipe.bmp").c_str(), 0644);
        (void)!symlink("/dev/zero", (dir_ + "device.bmp").c_str());
    }

    // Runs kestrix with the arguments ("{dir}" is the scratch folder) from the given folder.
    // `environment`: assignments put before the command ("NAME=value ").
    CommandResult Kestrix(const std::string& arguments, const std::string& cwd = "",
                          const std::string& environment = "") {
        // "{dir}" is replaced before the line is built. Paths go in single quotes for the shell.
        std::string line = std::string("'") + QUARVEL_KESTRIX + "' " + Replace(arguments, "{dir}", dir_);
        // timeout ends a run still going after 60 seconds with status 124, which no case expects.
        return RunCommand("cd '" + (cwd.empty() ? dir_ : cwd) + "' && " + environment + "timeout 60 " + line);
    }

    // Set in SetUpTestSuite and read by every test of the fixture. File names are appended to it
    // directly.
    static std::string dir_;
};
std::string ConsoleTest::dir_;

// One expected run: standard output, standard error with "{dir}" still in it, and the exit status.
struct Case {
    const char* arguments;
    std::string out;
    std::string err;
    int status;
    bool writes = false;  // a DDS file appears in {dir}out/
};

TEST_F(ConsoleTest, LinesStreamsAndExitStatus) {
    // Runs refused during setup print only the banner and "Preparing..." on standard output; the
    // reasons go to standard error.
    const std::string failed = kBanner + "Preparing...\n";
    // A general error line first, then the file with the system's reason.
    const std::string kMissing = "Error: Invalid input file\nError: {dir}missing.bmp: No such file or directory\n";
    // Error for an input refused by its extension, naming the accepted ones.
    auto NotBmp = [](const std::string& name) { return "Error: {dir}" + name + ": Not a BMP file name (.rle, .dib, .bmp)\n"; };
    const std::string converted = kBanner + kConverted;
    // Option names match without regard to case (--HELP, --DDS-BPP and --WIDTH are taken), but
    // values do not: -c DDS fails where -c dds converts. Width and height must come together.
    // Gamma takes 0.01 and 9.99 but not 0, 10 or nan. Status 0 means success, 1 a refused setting
    // or input, and 2 an argument or profile error reported before the banner. With -p and no
    // terminal, the prompt is printed but the run still ends with 1, not timeout's 124.
    const Case cases[] = {
        {"-V", "2.9\n", "", 0},
        {"--version", "2.9\n", "", 0},
        {"-h", kHelp, "", 0},
        {"-?", kHelp, "", 0},
        {"--HELP=x", kHelp, "", 0},
        {"-i {dir}noext -h", failed,
         "Warning: Unknown option -h, ignored\nError: Invalid input file\nError: {dir}noext: The name has no extension\n", 1},
        {"-i", "", "Error: Incorrect number of parameters\n", 2},
        {"-q -i", "", "Error: Incorrect number of parameters\n", 2},
        {"-p --profile={dir}nosuch.ini", "", "Error: Invalid profile file\n", 2},
        {"-p -i {dir}missing.bmp", failed + "Press any key to exit.\n", kMissing, 1},
        {"-i {dir}img.bmp -o {dir}out", converted, "", 0, true},
        {"-q -i {dir}img.bmp -o {dir}out", "", "", 0, true},
        {"-q -i {dir}broken.bmp -o {dir}out", "Conversion stopped\n", "Error: {dir}broken.bmp: A damaged or unsupported BMP image\n", 1},
        {"-q -i {dir}missing.bmp", "", kMissing, 1},
        {"-i {dir}img.bmp -o {dir}out -c DDS", failed, "Error: Invalid conversion type\n", 1},
        {"-i {dir}img.bmp -o {dir}out -c dds", converted, "", 0, true},
        {"-i {dir}img.bmp -o {dir}out --DDS-BPP=24", failed, "Error: Invalid dds-bpp value\n", 1},
        {"-i {dir}img.bmp -o {dir}out --dds-bpp=32", converted, "", 0, true},
        {"-i {dir}img.bmp -o {dir}out --WIDTH=800", failed, "Error: Invalid height value\n", 1},
        {"-i {dir}img.bmp -o {dir}out --height=8", failed, "Error: Invalid width value\n", 1},
        {"-i {dir}img.bmp -o {dir}out --gamma=0.01", converted, "", 0, true},
        {"-i {dir}img.bmp -o {dir}out --gamma=9.99", converted, "", 0, true},
        {"-i {dir}img.bmp -o {dir}out --gamma=0", failed, "Error: Invalid gamma value\n", 1},
        {"-i {dir}img.bmp -o {dir}out --gamma=10", failed, "Error: Invalid gamma value\n", 1},
        {"-i {dir}img.bmp -o {dir}out --gamma=nan", failed, "Error: Invalid gamma value\n", 1},
        {"-i {dir}img.bmp -o {dir}out --gamma=1,5", failed,
         "Warning: Value 1,5 for --gamma is not a number, using 0\nError: Invalid gamma value\n", 1},
        {"-i {dir}img.bmp -o {dir}out --gamma=2x", failed,
         "Warning: Value 2x for --gamma is not a number, using 0\nError: Invalid gamma value\n", 1},
        {"-i {dir}img.bmp -o {dir}out --profile={dir}comma.ini", failed,
         "Warning: Value 1,5 for --gamma in {dir}comma.ini line 2 is not a number, using 0\nError: Invalid gamma value\n", 1},
        {"-i {dir}img.bmp -o {dir}out --brightness=-100", converted, "", 0, true},
        {"-i {dir}img.bmp -o {dir}out --brightness=100", converted, "", 0, true},
        {"-i {dir}img.bmp -o {dir}out --brightness=101", failed, "Error: Invalid brightness value\n", 1},
        {"-i {dir}img.bmp -o {dir}out --contrast=-101", failed, "Error: Invalid contrast value\n", 1},
        {"-i {dir}img.bmp -o ../out", failed,
         "Error: Incorrect output folder\nError: ../out: A relative output folder may not begin with \"..\"\n", 1},
        {"-i {dir}img.bmp -o {dir}out/../out", converted, "", 0, true},
        {"-i {dir}img.bmp -o {dir}nosuch", failed, "Error: Invalid output folder\nError: {dir}nosuch/: No such file or directory\n", 1},
        {"-i {dir}img.bmp -o {dir}img.bmp", failed, "Error: Invalid output folder\nError: {dir}img.bmp/: Not a directory\n", 1},
        // Relative folders are taken from the current folder.
        {"-i {dir}img.bmp -o out", converted, "", 0, true},
        {"-i {dir}img.bmp -o ./out", converted, "", 0, true},
        {"-i {dir}list.txt -o {dir}out", kBanner + kNothingImported, NotBmp("list.txt"), 1},
        {"-i {dir}list.LST -o {dir}out", kBanner + kNothingImported, NotBmp("list.LST"), 1},
        {"-i {dir}photo.jpg -o {dir}out", kBanner + kNothingImported, NotBmp("photo.jpg"), 1},
        {"-q -i {dir}photo.jpg -o {dir}out", kNothingImported.substr(kNothingImported.find("Conversion stopped")), NotBmp("photo.jpg"),
         1},
        {"-i {dir}folder.bmp", failed, "Error: Invalid input file\nError: {dir}folder.bmp: Is a directory\n", 1},
        {"-i {dir}pipe.bmp", failed, "Error: Invalid input file\nError: {dir}pipe.bmp: Not a regular file\n", 1},
        {"-i {dir}device.bmp", failed, "Error: Invalid input file\nError: {dir}device.bmp: Not a regular file\n", 1},
        {"-i {dir}empty.bmp", failed, "Error: Invalid input file\nError: {dir}empty.bmp: The file is empty\n", 1},
        {"-i {dir}noext", failed, "Error: Invalid input file\nError: {dir}noext: The name has no extension\n", 1},
        {"-i {dir}dot.", failed, "Error: Invalid input file\nError: {dir}dot.: The name has no extension\n", 1},
        {"-i {dir}missing.bmp", failed, kMissing, 1},
        {"-i {dir}img.bmp -o {dir}out --wm-text=Hi --wm-font=NoSuchFont", failed, "Error: Invalid watermark font\n", 1},
        {"-i {dir}img.bmp -o {dir}out --wm-text=Hi --wm-font-size=100000", failed, "Error: Invalid watermark font\n", 1},
        {"-i {dir}img.bmp -o {dir}out --wm-image={dir}missing.png", failed, "Error: Invalid watermark image\n", 1},
        {"-i {dir}img.bmp -o {dir}out --wm-image={dir}empty.bmp", failed, "Error: Invalid watermark image\n", 1},
    };
    // Each case gets its own empty {dir}out/, so CountFiles tells whether this run wrote exactly
    // one file.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        std::string out = ScratchFolder("console/out");
        ASSERT_FALSE(out.empty());
        CommandResult result = Kestrix(c.arguments);
        EXPECT_EQ(result.out, c.out);
        // Only standard error names paths, so only it has "{dir}" replaced.
        EXPECT_EQ(result.err, Replace(c.err, "{dir}", dir_));
        EXPECT_EQ(result.exitStatus, c.status);
        // A failed run must leave nothing in the output folder.
        EXPECT_EQ(CountFiles(out), c.writes ? 1 : 0);
        if (c.writes) {
            // A DDS file starts with a 4-byte magic and a 124-byte header, so more than 128 bytes
            // means pixel data was written too.
            EXPECT_GT(ReadFileText(out + "img.dds").size(), 128u);
        }
    }
}

TEST_F(ConsoleTest, DebugLinesInOrder) {
    // One debug run, with the exact lines its settings must print.
    struct DebugCase {
        const char* arguments;
        const char* lines;  // between "Output: " and "Importing..."
        const char* name;   // of the written file
    };
    // The first case sets nearly every option, so each setting's line and its place in the order
    // are checked; DXT5 comes back in lower case. The second case shows that rotation, size,
    // brightness, contrast and gamma print nothing when unset, while the flips, greyscale, frame
    // and watermark kind always print.
    const DebugCase cases[] = {
        {"--rotation=90 --rotation-type=advanced --rotation-back-color=FF0000 --width=50 --width-unit=percent "
         "--height=40 --keep-aspect-ratio --resize-type=largeimages --resize-algorithm=lanczos --flip-horizontal "
         "--flip-vertical --brightness=-20 --contrast=30 --gamma=1.5 --invert --greyscale --threshold=128 "
         "--dither=bayer8 --fr-solid-left=1 --fr-solid-right=2 --fr-solid-top=3 --fr-solid-bottom=4 "
         "--fr-solid-left-color=FF0000 --fr-solid-right-color=00FF00 --fr-solid-top-color=0000FF "
         "--fr-solid-bottom-color=FFFFFF --fr-solid-opacity=200 '--wm-text=Hello world' --wm-font=Arial "
         "--wm-font-size=12 --wm-font-leading=2 --wm-font-color=FFFF00 --wm-font-style=bolditalic "
         "--wm-font-effect=underline --wm-text-antialiasing --wm-text-alignment=right --wm-text-padding=3 "
         "--wm-text-opacity=128 --wm-back-color=000080 --wm-back-opacity=64 --wm-text-boundary=frame "
         "--wm-text-position=topleft --wm-text-x-offset=-5 --wm-text-y-offset=7 --wm-text-rotation=45 "
         "--wm-text-size=fixed --filename-mask=tex_%filename%.%ext% --file-timestamp=custom "
         "--file-timestamp-custom=1000000000 --no-subfolders --dds-compression=DXT5",
         "Conversion: dds\n"
         "DDS BPP: 0\n"
         "DDS Compression: dxt5\n"
         "Image Rotation Type: advanced\n"
         "Image Rotation: 90\n"
         "Image Rotation Back Color: FF0000\n"
         "Width: 50 percent\n"
         "Height: 40 pixels\n"
         "Keep Aspect Ratio: 1\n"
         "Image Resize Type: largeimages\n"
         "Image Resize Algorithm: lanczos\n"
         "Flip Horizontal: 1\n"
         "Flip Vertical: 1\n"
         "Brightness: -20\n"
         "Contrast: 30\n"
         "Gamma: 1.50\n"
         "Invert: 1\n"
         "Greyscale: 1\n"
         "Image Threshold: 128\n"
         "Image Dithering Algorithm: bayer8\n"
         "Frame: solid\n"
         "Frame left: 1\n"
         "Frame right: 2\n"
         "Frame top: 3\n"
         "Frame bottom: 4\n"
         "Frame left color: FF0000\n"
         "Frame right color: 00FF00\n"
         "Frame top color: 0000FF\n"
         "Frame bottom color: FFFFFF\n"
         "Frame opacity: 200\n"
         "Watermark: text\n"
         "Watermark text: Hello world\n"
         "Watermark font: Arial\n"
         "Watermark font size: 12\n"
         "Watermark font leading: 2\n"
         "Watermark font color: FFFF00\n"
         "Watermark font style: bolditalic\n"
         "Watermark font effect: underline\n"
         "Watermark text antialiasing: 1\n"
         "Watermark text alignment: right\n"
         "Watermark text padding: 3\n"
         "Watermark text opacity: 128\n"
         "Watermark background color: 000080\n"
         "Watermark background opacity: 64\n"
         "Watermark boundary: frame\n"
         "Watermark position: topleft\n"
         "Watermark offset (x/y): -5/7\n"
         "Watermark rotation: 45\n"
         "Watermark size/mode: fixed\n"
         "Filename Mask: tex_%filename%.%ext%\n"
         "File Timestamp: custom\n"
         "Custom Timestamp: 1000000000\n"
         "Keep Subfolders: 0\n",
         "tex_img.dds"},
        {"--wm-image={dir}img.bmp --wm-image-greyscale --wm-image-opacity=100 --wm-image-boundary=image "
         "--wm-image-position=middlecenter --wm-image-x-offset=3 --wm-image-y-offset=-4 --wm-image-rotation=180",
         "Conversion: dds\n"
         "DDS BPP: 0\n"
         "DDS Compression: auto\n"
         "Flip Horizontal: 0\n"
         "Flip Vertical: 0\n"
         "Greyscale: 0\n"
         "Frame: none\n"
         "Watermark: image\n"
         "Watermark image: {dir}img.bmp\n"
         "Watermark greyscale: 1\n"
         "Watermark opacity: 100\n"
         "Watermark boundary: image\n"
         "Watermark position: middlecenter\n"
         "Watermark offset (x/y): 3/-4\n"
         "Watermark rotation: 180\n"
         "Watermark size/mode: fixed\n"
         "Filename Mask: %filename%.%ext%\n"
         "File Timestamp: current\n"
         "Keep Subfolders: 1\n",
         "img.dds"},
    };
    for (const DebugCase& c : cases) {
        SCOPED_TRACE(c.arguments);
        std::string out = ScratchFolder("console/out");
        // Every case converts the same input into a fresh {dir}out/, so only the settings lines
        // and the written name differ between cases.
        CommandResult result = Kestrix(std::string("-d -i {dir}img.bmp -o {dir}out ") + c.arguments);
        // After the settings, each file gets a "Processing" line, its detected format and an "[OK]
        // Saving As" line with the full output path.
        std::string expected = kBanner + "Preparing...\nInput: {dir}img.bmp\nOutput: {dir}out\n" + c.lines +
                               "Importing...\nImport complete, new files added: 1\nConverting...\n"
                               "Processing: {dir}img.bmp\nFile Format: BMP\n[OK] Saving As: {dir}out/" +
                               c.name + "\nConversion complete\nFiles converted: 1 of 1\n";
        EXPECT_EQ(result.out, Replace(expected, "{dir}", dir_));
        EXPECT_EQ(result.err, "");
        EXPECT_EQ(result.exitStatus, 0);
        // The name comes from the filename mask, so the first case checks that tex_img.dds was
        // written.
        EXPECT_GT(ReadFileText(out + c.name).size(), 128u);
    }
}

TEST_F(ConsoleTest, PauseWaitsForAKeyOnATerminal) {
    // script(1) runs the program on a pseudo-terminal, which the pause needs before it will wait.
    if (system("command -v script >/dev/null 2>&1") != 0) GTEST_SKIP() << "script(1) is needed for a terminal";
    struct Pause {
        const char* arguments;
        const char* typing;  // what reaches the terminal
        int status;          // 124: still waiting when the timeout ended it
    };
    const Pause cases[] = {
        {"-p -i {dir}missing.bmp", "printf k", 1},
        {"-p --profile={dir}nosuch.ini", "printf k", 2},
        {"-p -i {dir}missing.bmp", "sleep 4", 124},
    };
    for (const Pause& c : cases) {
        SCOPED_TRACE(c.arguments);
        std::string line = std::string("'") + QUARVEL_KESTRIX + "' " + Replace(c.arguments, "{dir}", dir_);
        // The typing command's output is piped into script, which passes it to the terminal. -q
        // drops script's own messages, -e returns the program's status, -c gives the command, and
        // the typescript goes to /dev/null. timeout 2 turns a run still waiting into 124, as in
        // the "sleep 4" case, which types nothing for longer than that.
        CommandResult result =
            RunCommand(std::string(c.typing) + " | timeout 2 script -qec \"" + line + "\" /dev/null");
        EXPECT_EQ(result.exitStatus, c.status);
        // The prompt is checked only where a key ended the wait.
        if (c.status == 1) {
            EXPECT_NE(result.out.find("Press any key to exit."), std::string::npos);
        }
    }
}

TEST_F(ConsoleTest, OptionsWithoutInputLeaveTheConsoleSilent) {
    // A fresh output folder that must stay empty.
    std::string out = ScratchFolder("console/out");
    // Window mode follows; without a display it cannot open, and the timeout keeps it from hanging.
    CommandResult result = RunCommand("cd '" + dir_ + "' && env -u DISPLAY -u WAYLAND_DISPLAY timeout 20 '" +
                                      QUARVEL_KESTRIX + "' --width=100 '" + dir_ + "img.bmp' -o '" + out + "'");
    // Without -i the arguments are not taken as a console run: nothing is printed, and no
    // "Incorrect ..." argument error appears, even though a file and an output folder were named.
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err.find("Error: Incorrect"), std::string::npos);
    EXPECT_EQ(CountFiles(out), 0);
}

// What a run leaves beside the program: the names of its .dds and .jpg files.
std::vector<std::string> ProgramSideOutputs() {
    // Collects the names ending in .dds or .jpg in the program's own folder. The test below
    // compares the lists from before and after its runs.
    std::vector<std::string> names;
    if (DIR* dir = opendir(ProgramFolder().c_str())) {
        while (dirent* entry = readdir(dir)) {
            const std::string name = entry->d_name;
            if (name.ends_with(".dds") || name.ends_with(".jpg")) names.push_back(name);
        }
        closedir(dir);
    }
    return names;
}

TEST_F(ConsoleTest, RelativePathsComeFromTheCurrentFolder) {
    // One run: its arguments, the files it must write below the current folder, and whether it
    // needs a display.
    struct Run {
        std::string arguments;
        std::vector<std::string> written;  // below the current folder
        bool needsDisplay = false;
    };
    const Run runs[] = {
        {"-i photo.bmp", {"photo.dds"}},
        {"-i photo.bmp -o out", {"out/photo.dds"}},
        {"-i ./photo.bmp -o ./out/", {"out/photo.dds"}},
        {"-i sub/pic.bmp", {"sub/pic.dds"}},
        // The profile is found from here, and so is the watermark picture it names.
        {"--profile=sub/relative.ini -i photo.bmp -o out", {"out/photo.dds"}},
        {"-T", {"kestrix1.jpg", "kestrix1x.jpg"}, true},
        {"-T shots", {"shots/kestrix1.jpg", "shots/kestrix1x.jpg"}, true},
    };
    // getenv is checked for null before the first character is read, so an empty DISPLAY counts as
    // none.
    const bool display = getenv("DISPLAY") && *getenv("DISPLAY");
    // Taken before any run, to show at the end that no relative path was resolved against the
    // program's own folder.
    const std::vector<std::string> before = ProgramSideOutputs();
    for (const Run& run : runs) {
        SCOPED_TRACE(run.arguments);
        if (run.needsDisplay && !display) {
            std::cout << "no display: skipped " << run.arguments << "\n";
            continue;
        }
        // mkdir must succeed each time, so every run starts from an empty folder with the same
        // layout.
        const std::string here = ScratchFolder("console/current");
        ASSERT_EQ(mkdir((here + "sub").c_str(), 0755), 0);
        ASSERT_EQ(mkdir((here + "out").c_str(), 0755), 0);
        ASSERT_EQ(mkdir((here + "shots").c_str(), 0755), 0);
        WriteFileText(here + "photo.bmp", SmallBmp(16, 16));
        WriteFileText(here + "sub/pic.bmp", SmallBmp(4, 4));
        WriteFileText(here + "sub/mark.bmp", SmallBmp(4, 4));
        // The profile lies in sub/, yet it names its watermark picture relative to the current
        // folder.
        WriteFileText(here + "sub/relative.ini", "[CLI]\n--WM-IMAGE=sub/mark.bmp\n");
        // "-T" counts only as the first argument.
        // A run that starts GTK keeps its process-lifetime allocations: no leak report for those.
        CommandResult result = run.needsDisplay ? Kestrix(run.arguments, here, "ASAN_OPTIONS=detect_leaks=0 ")
                                                : Kestrix("-q " + run.arguments, here);
        // -q keeps the other runs silent, and the -T runs must print nothing either.
        EXPECT_EQ(result.out + result.err, "");
        EXPECT_EQ(result.exitStatus, 0);
        for (const std::string& name : run.written) EXPECT_GT(ReadFileText(here + name).size(), 128u) << name;
    }
    EXPECT_EQ(ProgramSideOutputs(), before);
}

TEST_F(ConsoleTest, ConversionsRunSideBySideAndBesideAWindow) {
    // Six inputs, converted by six processes at once into the same folder.
    std::string out = ScratchFolder("console/parallel");
    for (int i = 0; i < 6; ++i) WriteFileText(out + "p" + std::to_string(i) + ".bmp", SmallBmp(64, 48));
    // The window-mode lock file, held the whole time as an open window would hold it.
    const char* runtime = getenv("XDG_RUNTIME_DIR");
    // The lock path needs XDG_RUNTIME_DIR; without it the test fails here rather than locking some
    // other file.
    ASSERT_NE(runtime, nullptr);
    std::string lock = std::string(runtime) + "/Quarvel 2.9.lock";
    // xargs starts one program per file name, up to six at a time. Its status is non-zero when any
    // of them failed, which stops the && chain.
    std::string runs = "ls '" + out + "'*.bmp | xargs -P 6 -I{} '" + QUARVEL_KESTRIX + "' -q -i {}";
    // flock -n gives up at once if the lock is already taken, so the commands run only while this
    // test holds it. The final -V shows that a console run still works meanwhile.
    CommandResult result =
        RunCommand("flock -n '" + lock + "' sh -c \"" + runs + " && '" + QUARVEL_KESTRIX + "' -V\"");
    EXPECT_EQ(result.err, "");
    // -q keeps the six conversions silent, so the version line is the only output.
    EXPECT_EQ(result.out, "2.9\n");
    EXPECT_EQ(result.exitStatus, 0);
    for (int i = 0; i < 6; ++i) EXPECT_GT(ReadFileText(out + "p" + std::to_string(i) + ".dds").size(), 128u) << i;
}

TEST(ConsoleChecks, BitDepthsFollowTheOutputCatalogue) {
    // Fills the catalogues that IsValidBpp and IsOutputFormat read.
    BuildFormatCatalogues();
    struct Depth {
        const char* format;
        int bpp;
        bool valid;
    };
    // Format names match case-sensitively. dds takes 0 and 32 but not 24. jpg has its own depth,
    // 24, yet the checks below show it is not an output format.
    const Depth cases[] = {{"dds", 0, true},  {"dds", 32, true}, {"dds", 24, false}, {"jpg", 24, true},
                           {"jpg", 32, false}, {"nope", 0, false}, {"DDS", 32, false}};
    for (const Depth& c : cases) EXPECT_EQ(IsValidBpp(c.format, c.bpp), c.valid) << c.format << " " << c.bpp;
    EXPECT_TRUE(IsOutputFormat("dds"));
    EXPECT_FALSE(IsOutputFormat("DDS"));
    EXPECT_FALSE(IsOutputFormat("jpg"));
}

// Formats other than DDS cannot be chosen in this product, but the checks of the shared code base still hold.
TEST(ConsoleChecks, OtherFormatsPrintTheirSettingsAndCheckQuality) {
    // Settings is global. ApplyDefaults(true) resets it before the out-of-range values are set.
    BuildFormatCatalogues();
    ApplyDefaults(true);
    // 101 is outside the quality range; chroma 2 prints as "medium".
    Settings.Output.JPGQuality = 101;
    Settings.Output.JPGChroma = 2;
    int depth = -1;
    testing::internal::CaptureStdout();
    // With true, the settings lines are printed whole even though the check then fails on the
    // quality.
    std::string error = CheckOutputFormatSettings("jpg", true, &depth);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "JPG BPP: 0\nJPG Quality: 101\nJPG Chroma Subsampling: medium\nJPG Save As: standard\n");
    EXPECT_EQ(error, "Error: Invalid jpg-quality value");

    Settings.Output.PNGBPP = 24;
    Settings.Output.PNGCompression = 2;
    testing::internal::CaptureStdout();
    // A valid PNG setting prints its lines, returns no error and reports its depth through the
    // pointer.
    error = CheckOutputFormatSettings("png", true, &depth);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "PNG BPP: 24\nPNG Compression: zlib6\nPNG Interlaced: 0\n");
    EXPECT_EQ(error, "");
    EXPECT_EQ(depth, 24);

    Settings.Output.TIFFBPP = 16;
    testing::internal::CaptureStdout();
    // With false nothing is printed, but the value is still checked.
    error = CheckOutputFormatSettings("tiff", false, &depth);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(error, "Error: Invalid tiff-bpp value");

    // RAW prints its input lines and BMP prints none, so the captured text holds only the RAW
    // block.
    Settings.Input.RAWLoadAs = 4;
    Settings.Input.RAWImageWidth = 640;
    Settings.Input.RAWToneMapping = 0;
    testing::internal::CaptureStdout();
    PrintInputFormatLines("raw", true);
    PrintInputFormatLines("bmp", true);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "RAW Load As: 48hs\nRAW Header Size: 0\nRAW Image Width: 640\nRAW Image Height: 0\n"
              "RAW Tone Mapping: none\n");
}
}  // namespace

namespace {
TEST_F(ConsoleTest, FullDiskFailsTheFileAndKeepsTheOldOutput) {
    // Pitch 768, so the input holds 54 + 768 × 256 = 196662 bytes.
    WriteFileText(dir_ + "big.bmp", SmallBmp(256, 256));  // its DDS is about 43 KB
    struct Limit {
        const char* shell;  // run before kestrix
        std::string out;
        int status;
        // True when the run must succeed and replace the old output.
        bool replaced;
    };
    // "ulimit -f" counts blocks of 512 bytes in sh: 40 blocks hold less than the DDS.
    const Limit cases[] = {
        {"trap '' XFSZ; ulimit -f 40", "Conversion stopped\n", 1, false},
        {"ulimit -f 40", "Conversion stopped\n", 1, false},  // the size-limit signal no longer kills it
        {"ulimit -f 4000", "", 0, true},
    };
    // Each case starts with a fresh folder holding an old big.dds, so a failed run must leave
    // exactly that file.
    for (const Limit& c : cases) {
        SCOPED_TRACE(c.shell);
        const std::string out = ScratchFolder("console/full");
        WriteFileText(out + "big.dds", "old\n");
        // exec replaces the shell with the program, so the limit and the trap apply to it and the
        // status is the program's own. An ignored signal stays ignored across exec, so in the
        // first case the write fails with "File too large" instead of raising SIGXFSZ.
        CommandResult result = RunCommand(std::string(c.shell) + "; exec '" + QUARVEL_KESTRIX + "' -q -i '" + dir_ +
                                          "big.bmp' -o '" + out + "'");
        EXPECT_EQ(result.out, c.out);
        EXPECT_EQ(result.err, c.replaced ? "" : "Error: " + out + "big.dds: File too large\n");
        EXPECT_EQ(result.exitStatus, c.status);
        EXPECT_EQ(CountFiles(out), 1);  // no temporary file left
        const std::string written = ReadFileText(out + "big.dds");
        if (c.replaced) {
            // The full file, written with 4000 blocks (2048000 bytes) allowed.
            EXPECT_EQ(written.size(), 43832u);
        } else {
            EXPECT_EQ(written, "old\n");
        }
    }
}

TEST_F(ConsoleTest, FailuresSayWhichFileAndWhy) {
    // A folder of its own, so the case whose output would replace its input can be checked without
    // touching the shared img.bmp.
    const std::string here = ScratchFolder("console/failing");
    WriteFileText(here + "img.bmp", SmallBmp(8, 8));
    // A PNG signature under a .bmp name: accepted by name, refused by content.
    WriteFileText(here + "fake.bmp", "\x89PNG\r\n\x1a\n and more");
    WriteFileText(here + "tall.bmp", SmallBmp(150, 16384));  // turned by 1 degree it is 16385 pixels high
    ASSERT_EQ(mkdir((here + "taken").c_str(), 0755), 0);
    // A folder stands where the output file would go.
    ASSERT_EQ(mkdir((here + "taken/img.dds").c_str(), 0755), 0);
    struct Failure {
        const char* arguments;  // "{here}" is the scratch folder
        const char* err;
    };
    // Without -o, the output goes beside the input, which is why the mask %filename%.bmp would
    // replace img.bmp. For the tall picture, 16384 × cos 1° + 150 × sin 1° ≈ 16381.5 + 2.6, just
    // over the limit.
    const Failure failures[] = {
        {"-i {here}fake.bmp", "Error: {here}fake.bmp: Not a BMP image\n"},
        {"-i {here}img.bmp -o {here}taken", "Error: {here}taken/img.dds: Is a directory\n"},
        {"-i {here}img.bmp --filename-mask=../%filename%.%ext%", "Error: ../img.dds: The name leaves the output folder\n"},
        {"-i {here}img.bmp --filename-mask=%filename%.bmp", "Error: {here}img.bmp: The output would replace the input file\n"},
        {"-i {here}tall.bmp --rotation=1", "Error: {here}tall.bmp: The rotated picture would exceed 16384 pixels a side\n"},
    };
    for (const Failure& failure : failures) {
        SCOPED_TRACE(failure.arguments);
        // -q still lets "Conversion stopped" through, followed by the file and the reason on
        // standard error.
        CommandResult result = Kestrix(std::string("-q ") + Replace(failure.arguments, "{here}", here));
        EXPECT_EQ(result.out, "Conversion stopped\n");
        EXPECT_EQ(result.err, Replace(failure.err, "{here}", here));
        EXPECT_EQ(result.exitStatus, 1);
    }
    // The refused run must not have touched the input.
    EXPECT_EQ(ReadFileText(here + "img.bmp"), SmallBmp(8, 8));
}

// Permissions hold no one back who runs as root, so there the program runs as "nobody".
TEST_F(ConsoleTest, PermissionFailuresSayWhy) {
    std::string user;
    // As root, the command is prefixed with setpriv so it runs with uid and gid 65534 and no extra
    // groups. If setpriv cannot do that here, the test is skipped.
    if (geteuid() == 0) {
        user = "setpriv --reuid=65534 --regid=65534 --clear-groups ";
        if (RunCommand(user + "true").exitStatus != 0) GTEST_SKIP() << "cannot run as nobody here (setpriv)";
    }
    char folderName[] = "/tmp/kestrix-permissions-XXXXXX";  // a place "nobody" can reach
    // mkdtemp replaces the XXXXXX in place with a unique name.
    ASSERT_NE(mkdtemp(folderName), nullptr);
    const std::string here = std::string(folderName) + "/";
    ASSERT_EQ(mkdir((here + "readonly").c_str(), 0755), 0);
    WriteFileText(here + "img.bmp", SmallBmp(8, 8));
    WriteFileText(here + "closed.bmp", SmallBmp(8, 8));
    // Explicit modes, so the umask cannot change them: img.bmp readable, closed.bmp readable by no
    // one but root, and readonly without write permission.
    chmod(here.c_str(), 0755);
    chmod((here + "img.bmp").c_str(), 0644);
    chmod((here + "closed.bmp").c_str(), 0);
    chmod((here + "readonly").c_str(), 0555);
    struct Failure {
        std::string arguments;
        std::string err;
    };
    // The first case reads the input and fails to create the output; the second fails on the
    // unreadable input and names it, not the folder.
    const Failure failures[] = {
        {"-i " + here + "img.bmp -o " + here + "readonly", "Error: " + here + "readonly/img.dds: Permission denied\n"},
        {"-i " + here + "closed.bmp -o " + here + "readonly", "Error: " + here + "closed.bmp: Permission denied\n"},
    };
    for (const Failure& failure : failures) {
        SCOPED_TRACE(failure.arguments);
        CommandResult result = RunCommand(user + "'" + QUARVEL_KESTRIX + "' -q " + failure.arguments);
        EXPECT_EQ(result.out, "Conversion stopped\n");
        EXPECT_EQ(result.err, failure.err);
        EXPECT_EQ(result.exitStatus, 1);
    }
    // Neither run may leave any file, temporary or final, in the read-only folder.
    EXPECT_EQ(CountFiles(here + "readonly"), 0);
    // Removes the mkdtemp folder, which no scratch-folder helper owns.
    RunCommand("rm -rf '" + here + "'");
}

TEST_F(ConsoleTest, IgnoredArgumentsAreNamed) {
    const std::string here = ScratchFolder("console/warnings");
    WriteFileText(here + "img.bmp", SmallBmp(8, 8));
    WriteFileText(here + "typos.ini", "[CLI]\r\n; a comment\r\n--WIDHT=50\r\n--DITHER=bayr8\r\n--FR-SOLID-OPACITY=9\r\n");
    struct Warned {
        const char* arguments;
        const char* err;
        int status;
    };
    // Unknown options, arguments, keys and values only warn, and the run goes on with a default. A
    // value with trailing characters keeps its leading number (50px gives 50; the single quotes
    // keep $1G from the shell and it gives 1). 4294967304 is 2^32 + 8, and the value used is 8. A
    // width of 20000 fails as a per-file resize error with status 1.
    const Warned cases[] = {
        {"-i img.bmp --widht=50", "Warning: Unknown option --widht=50, ignored\n", 0},
        {"-i img.bmp extra.bmp", "Warning: Unknown argument extra.bmp, ignored\n", 0},
        {"-i img.bmp --dither=bayr8", "Warning: Unknown value bayr8 for --dither, using FS\n", 0},
        {"-i img.bmp --wm-text-position=centre --wm-text-size=big",
         "Warning: Unknown value centre for --wm-text-position, using TOPLEFT\n"
         "Warning: Unknown value big for --wm-text-size, using FIXED\n", 0},
        {"-i img.bmp --width=50px '--height=$1G'", "Warning: Value 50px for --width cut short, using 50\n"
         "Warning: Value $1G for --height cut short, using 1\n", 0},
        {"-i img.bmp --width=4294967304 --height=8", "Warning: Value 4294967304 for --width cut short, using 8\n", 0},
        {"-i img.bmp --width=20000 --height=8", "Error: img.bmp: The resized picture would exceed 16384 pixels a side\n", 1},
        {"-i img.bmp --rotation=ninety", "Warning: Value ninety for --rotation is not a number, using 0\n", 0},
        {"-i img.bmp --profile=typos.ini", "Warning: Unknown key --WIDHT in typos.ini line 3, ignored\n"
         "Warning: Unknown value bayr8 for --dither in typos.ini line 4, using FS\n"
         "Warning: Unknown key --FR-SOLID-OPACITY in typos.ini line 5, ignored\n", 0},
        // The warnings come before an option error too.
        {"--widht=5 -i", "Warning: Unknown option --widht=5, ignored\nError: Incorrect number of parameters\n", 2},
    };
    for (const Warned& c : cases) {
        SCOPED_TRACE(c.arguments);
        // -q leaves standard output empty unless the conversion stops; then "Conversion stopped"
        // is still printed.
        CommandResult result = Kestrix(std::string("-q ") + c.arguments, here);
        EXPECT_EQ(result.err, c.err);
        EXPECT_EQ(result.exitStatus, c.status);
        EXPECT_EQ(result.out, c.status == 1 ? "Conversion stopped\n" : "");
    }
}

TEST_F(ConsoleTest, StatusLinesThatCannotBeWrittenNeverStopTheConversion) {
    // A normal conversion whose DDS file is the reference for every case below.
    const std::string reference = ScratchFolder("console/reference");
    ASSERT_EQ(Kestrix("-q -i {dir}img.bmp -o " + reference).exitStatus, 0);
    struct Output {
        const char* what;
        std::function<void()> prepare;  // gives the child its standard output
    };
    // With the read end closed, every write to the other end fails with EPIPE or raises SIGPIPE,
    // which StartKestrix has set back to its default action.
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    close(ends[0]);  // a pipe nobody reads any more
    // Three broken standard outputs: EPIPE from the pipe, ENOSPC from /dev/full, and EBADF from a
    // closed descriptor 1.
    const Output cases[] = {
        {"a pipe without reader", [&] { dup2(ends[1], 1); }},
        {"a full disk", [] { dup2(open("/dev/full", O_WRONLY), 1); }},
        {"a closed descriptor", [] { close(1); }},
    };
    for (const Output& c : cases) {
        // Each broken output is tried with the plain status lines and with the many more debug
        // lines.
        for (const bool debug : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (debug ? ", debug lines" : ", status lines"));
            const std::string out = ScratchFolder("console/out");
            std::vector<std::string> arguments = {"-i", dir_ + "img.bmp", "-o", out};
            if (debug) arguments.push_back("-d");
            const int status = WaitStatus(StartKestrix(arguments, c.prepare));
            // A death by SIGPIPE would show up here as a signal instead of an exit.
            ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
            // The run exits with 1 even though, as checked below, the file was converted.
            EXPECT_EQ(WEXITSTATUS(status), 1);
            EXPECT_EQ(CountFiles(out), 1);
            // Converted all the same, and no status line found its way into the file.
            EXPECT_EQ(ReadFileText(out + "img.dds"), ReadFileText(reference + "img.dds"));
        }
    }
    // The write end stays open across all cases, since each child duplicates it onto descriptor 1.
    close(ends[1]);
}

// The kestrix a wrapper started, once it runs (the wrapper may start short-lived helpers first).
pid_t KestrixChildOf(pid_t parent) {
    // Stays 0 if no child named kestrix appears before WaitFor's 60 seconds run out.
    pid_t found = 0;
    WaitFor([&] {
        const std::string proc = "/proc/" + std::to_string(parent);
        // The main thread's children file lists the process IDs it started. Each one's comm is
        // compared with the name plus a newline, and the last match wins.
        std::istringstream children(ReadFileText(proc + "/task/" + std::to_string(parent) + "/children"));
        for (pid_t child; children >> child;)
            if (ReadFileText("/proc/" + std::to_string(child) + "/comm") == "kestrix\n") found = child;
        return found != 0;
    });
    return found;
}

TEST_F(ConsoleTest, SignalsDuringAConversionLeaveNoTemporaryFile) {
    // strace holds every flush to the disk for seconds, so a signal can land while the file is written.
    const std::vector<std::string> slowDisk = {"strace", "-f", "-qq", "-o", "/dev/null", "-e", "trace=fsync",
                                               "-e", "inject=fsync:delay_enter=3s"};
    // Checks with a 1 ms delay whether strace and its fault injection work here, before any case
    // depends on them.
    if (system("strace -f -qq -o /dev/null -e trace=fsync -e inject=fsync:delay_enter=1ms true 2>/dev/null") != 0)
        GTEST_SKIP() << "strace cannot trace here";
    // Pitch 1536, so the input holds 54 + 1536 × 512 = 786486 bytes.
    WriteFileText(dir_ + "big.bmp", SmallBmp(512, 512));
    struct Stop {
        int signal;
        bool whileWriting;  // else as soon as the conversion starts
    };
    // A signal during the flush raced the failed write's own end (status 1): repeated, so a lost race shows.
    const Stop cases[] = {{SIGINT, true},  {SIGTERM, true}, {SIGHUP, true},  {SIGTERM, true},
                          {SIGHUP, true},  {SIGINT, true},  {SIGTERM, true}, {SIGINT, false},
                          {SIGTERM, false}};
    for (const Stop& c : cases) {
        SCOPED_TRACE(std::string(strsignal(c.signal)) + (c.whileWriting ? " while writing" : " while converting"));
        const std::string out = ScratchFolder("console/signal");
        // An old output that the interrupted run must leave untouched.
        WriteFileText(out + "big.dds", "old\n");
        int lines[2];
        ASSERT_EQ(pipe(lines), 0);
        // The program's standard output goes into the pipe so the test can see "Converting...";
        // strace writes its own log to /dev/null.
        const pid_t tracer =
            StartKestrix({"-i", dir_ + "big.bmp", "-o", out}, [&] { dup2(lines[1], 1); }, slowDisk);
        // Closed here, so the read below sees end of file once the program and strace are gone.
        close(lines[1]);
        const pid_t kestrix = KestrixChildOf(tracer);
        ASSERT_NE(kestrix, 0);
        // "While writing" waits for the temporary file, which the delayed fsync keeps in place for
        // seconds. Otherwise the signal follows as soon as "Converting..." was printed.
        if (c.whileWriting) {
            EXPECT_TRUE(WaitFor([&] { return HasTemporaryFile(out); }));
        } else {
            std::string seen;
            char buffer[256];
            ssize_t n;
            // Stops at "Converting...", at end of file or at a read error.
            while (seen.find("Converting...") == std::string::npos && (n = read(lines[0], buffer, sizeof buffer)) > 0)
                seen.append(buffer, size_t(n));
        }
        // The signal goes to the program, not to strace.
        kill(kestrix, c.signal);
        const int status = WaitStatus(tracer);  // strace ends the way its program ended
        close(lines[0]);
        // The program must end by that very signal, not by exiting with a status.
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.signal) << "wait status " << status;
        const std::string kept = ReadFileText(out + "big.dds");
        EXPECT_TRUE(kept == "old\n") << "the output now holds " << kept.size() << " bytes";
        EXPECT_FALSE(HasTemporaryFile(out));
        // Only the old file is left: no temporary file and nothing new.
        EXPECT_EQ(CountFiles(out), 1);
    }
}

// strace stops the program right after its n-th read of the input; the test then cuts the file
// short and lets it go on. Whatever was read by then, a picture with rows never read is never
// written and called converted.
TEST_F(ConsoleTest, AnInputCutShortWhileItIsReadFails) {
    if (system("strace -f -qq -o /dev/null -e trace=read true 2>/dev/null") != 0)
        GTEST_SKIP() << "strace cannot trace here";
    const std::string picture = SmallBmp(512, 512);
    const std::string reference = ScratchFolder("console/cut-reference");
    WriteFileText(reference + "cut.bmp", picture);
    // The untouched picture converted once; any run that later succeeds must produce exactly this
    // file.
    ASSERT_EQ(Kestrix("-q -i " + reference + "cut.bmp -o " + reference).exitStatus, 0);
    // Stops the program at the first, second and third read of the input in turn.
    for (int read = 1; read <= 3; ++read) {
        SCOPED_TRACE("stopped after read " + std::to_string(read));
        // Fresh input and output folders each time, because the input is cut short below.
        const std::string in = ScratchFolder("console/cut-in"), out = ScratchFolder("console/cut-out");
        const std::string log = in + "strace.log";
        WriteFileText(in + "cut.bmp", picture);
        // The leak check cannot run under a tracer: it would fail the run.
        const std::vector<std::string> stopAtRead = {"env", "ASAN_OPTIONS=detect_leaks=0",
                                                     "strace", "-f", "-qq", "-o", log, "-P", in + "cut.bmp",
                                                     "-e", "trace=read,pread64", "-e",
                                                     "inject=read,pread64:signal=SIGSTOP:when=" + std::to_string(read)};
        // Standard output goes to /dev/null. In the wrapper, -P limits tracing to calls on the
        // input file, and when=N injects SIGSTOP at the N-th of them.
        const pid_t tracer = StartKestrix({"-q", "-i", in + "cut.bmp", "-o", out},
                                          [] { dup2(open("/dev/null", O_WRONLY), 1); }, stopAtRead);
        const pid_t kestrix = KestrixChildOf(tracer);
        ASSERT_NE(kestrix, 0);
        int status = -1;
        // Ends either when strace has exited, meaning the program read the input fewer times, or
        // when the log shows the stop. Only the stop leaves status at -1 and counts as stopped.
        const bool stopped = WaitFor([&] {
            if (waitpid(tracer, &status, WNOHANG) == tracer) return true;  // fewer reads than that
            return ReadFileText(log).find("stopped by SIGSTOP") != std::string::npos;
        }) && status == -1;
        if (stopped) {
            // 54 + 1536 × 10 = 15414 bytes.
            ASSERT_EQ(truncate((in + "cut.bmp").c_str(), 54 + 1536 * 10), 0);  // the header and ten rows
            // Resumes the stopped program, which now meets a file shorter than its header
            // promises.
            kill(kestrix, SIGCONT);
            status = WaitStatus(tracer);
        }
        ASSERT_TRUE(WIFEXITED(status)) << "wait status " << status;
        // Success is allowed only if everything was read before the cut, and then the output must
        // match the reference.
        if (WEXITSTATUS(status) == 0) {
            EXPECT_TRUE(ReadFileText(out + "cut.dds") == ReadFileText(reference + "cut.dds"))
                << "converted, but not the picture that was read";
        } else {
            EXPECT_EQ(WEXITSTATUS(status), 1);
            // A failed run must leave no output file at all.
            EXPECT_EQ(CountFiles(out), 0);
        }
        // The header comes first: cut right after it, the rows can no longer all be read.
        if (read == 1) {
            EXPECT_EQ(WEXITSTATUS(status), 1);
        }
    }
}

// A replaced output keeps the permissions the user gave it; a new one gets the usual ones.
TEST_F(ConsoleTest, AReplacedOutputKeepsItsPermissions) {
    // New files get 0666 masked by the umask, as 0666 & ~027 = 0640 shows. A replaced file keeps
    // its old mode even under umask 077.
    const struct {
        mode_t old;  // 0: no output there yet
        mode_t umask;
        mode_t expected;
    } cases[] = {{0600, 022, 0600}, {0640, 077, 0640}, {0755, 022, 0755}, {0, 022, 0644}, {0, 027, 0640}};
    for (const auto& c : cases) {
        std::ostringstream what;
        what << std::oct << "old mode " << c.old << ", umask " << c.umask;
        SCOPED_TRACE(what.str());
        const std::string out = ScratchFolder("console/mode");
        if (c.old) {
            WriteFileText(out + "img.dds", "old\n");
            ASSERT_EQ(chmod((out + "img.dds").c_str(), c.old), 0);
        }
        // The umask is set in the child before exec, so only the program sees it.
        const int status = WaitStatus(StartKestrix({"-q", "-i", dir_ + "img.bmp", "-o", out}, [&] { umask(c.umask); }));
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "wait status " << status;
        struct stat st;
        ASSERT_EQ(stat((out + "img.dds").c_str(), &st), 0);
        EXPECT_GT(st.st_size, 4);
        // 07777 keeps the permission, setuid, setgid and sticky bits and drops the file type.
        EXPECT_EQ(st.st_mode & 07777, c.expected) << std::oct << (st.st_mode & 07777);
    }
}

TEST_F(ConsoleTest, PauseTakesTheWholeKeyAndRestoresTheTerminal) {
    struct Key {
        const char* what;
        std::vector<std::string> typed;  // written to the terminal in these parts
        int signal;                      // 0: the key ends the wait
    };
    // The keys include multi-byte escape sequences and a two-byte UTF-8 letter, some written in
    // parts, and each must be read whole. Ctrl+C is typed, so the terminal itself sends SIGINT;
    // SIGTERM and SIGHUP come from kill.
    const Key cases[] = {
        {"a letter", {"k"}, 0},
        {"an arrow", {"\x1b[A"}, 0},
        {"an arrow arriving in parts", {"\x1b", "[", "A"}, 0},
        {"a function key", {"\x1bOP"}, 0},
        {"a key with modifiers", {"\x1b[15;5~"}, 0},
        {"Alt and a letter", {"\x1bx"}, 0},
        {"an accented letter", {"\xc3", "\xa9"}, 0},
        {"Ctrl+C", {"\x03"}, SIGINT},
        {"SIGTERM", {}, SIGTERM},
        {"SIGHUP", {}, SIGHUP},
    };
    for (const Key& c : cases) {
        SCOPED_TRACE(c.what);
        int master = -1, terminal = -1;
        // A fresh pseudo-terminal pair for each case: the test writes keys to the master, and the
        // program uses the other end as its terminal.
        ASSERT_EQ(openpty(&master, &terminal, nullptr, nullptr, nullptr), 0);
        struct termios before;
        // The modes before the run, for the comparison after it ends.
        ASSERT_EQ(tcgetattr(terminal, &before), 0);
        const pid_t child = StartKestrix({"-p", "-i", dir_ + "missing.bmp"}, [&] {
            // A new session; TIOCSCTTY then makes the terminal its controlling terminal and the
            // session the foreground group, so a typed Ctrl+C reaches the program.
            setsid();
            ioctl(terminal, TIOCSCTTY, 0);
            for (int fd = 0; fd <= 2; ++fd) dup2(terminal, fd);
            // The child keeps the terminal only on descriptors 0 to 2.
            close(master);
            close(terminal);
        });
        // Waiting for the key: echo is off.
        EXPECT_TRUE(WaitFor([&] {
            // Echo going off shows that the program has set the terminal up to read the key.
            struct termios now;
            return tcgetattr(terminal, &now) == 0 && !(now.c_lflag & ECHO);
        }));
        for (const std::string& part : c.typed) {
            EXPECT_EQ(write(master, part.data(), part.size()), ssize_t(part.size()));
            // 20 ms between parts makes a split sequence arrive in separate reads.
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        // Only the signal cases type nothing; they are signalled once the program waits.
        if (c.typed.empty()) kill(child, c.signal);
        const int status = WaitStatus(child);
        if (c.signal == 0) {
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
        } else {
            EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.signal) << status;
        }
        struct termios after;
        // The parent still holds the terminal side open, so its modes can be read after the child
        // ended.
        ASSERT_EQ(tcgetattr(terminal, &after), 0);
        // Echo and canonical mode must be back as before, whether a key or a signal ended the run.
        EXPECT_EQ(after.c_lflag & (ECHO | ICANON), before.c_lflag & (ECHO | ICANON));
        // Nothing of the key is left for the shell to read.
        after.c_lflag &= ~ICANON;
        // With VMIN and VTIME at zero, read returns 0 at once when nothing is queued, so the check
        // below cannot block.
        after.c_cc[VMIN] = 0;
        after.c_cc[VTIME] = 0;
        tcsetattr(terminal, TCSANOW, &after);
        char left[64];
        // A byte count above 0 means the program consumed only part of the key.
        EXPECT_LE(read(terminal, left, sizeof left), 0);
        close(master);
        close(terminal);
    }
}
}  // namespace
