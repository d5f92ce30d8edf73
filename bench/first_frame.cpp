// Starts a program on the X display and watches, from outside it, for its frames to reach
// the screen: any program, ours or another, is measured the same way and none needs a
// hook of its own. The X server's DAMAGE extension reports every drawing into a window;
// Qt's windows have no background of their own, so a window's first damage is its first
// painted frame. CPU time and peak memory are read from the kernel at that moment.
//
//   first_frame [--settle MS] [--idle MS] [--until MS] [--timeout MS] [--shot FILE.ppm]
//               -- PROGRAM [ARGS...]
//
// A program that has drawn its final picture may still be at work without drawing (a
// summary made a moment later, pages made ahead): the frames alone do not say when the start
// is over. So the process's CPU time is also read every few milliseconds from its start to
// the fixed moment of --until, and the start counts as over at its last work: from then on
// to --until it uses no CPU to speak of (under 2 ms) in any --idle milliseconds. A program
// that pauses between frames and work done a moment later is not settled in the pause.
//
// Prints one line of key=value pairs and ends the program:
//   first_us, first_cpu_us, first_rss_kib    the first frame, the CPU time the process had
//                                            used by then (all its threads) and its peak
//                                            resident memory so far;
//   settled_us, settled_cpu_us, settled_rss_kib
//                                            the same at the last large frame (a drawing
//                                            over at least 40% of its window) followed by
//                                            MS milliseconds (default 1000) without another:
//                                            the start's final picture when a program draws
//                                            a first page and then the one it settles on;
//   large_frames                             how many large frames came until then;
//   idle_us, idle_cpu_us, idle_rss_kib       the same at the program's last work: from then
//                                            on it stays quiet in every MS milliseconds
//                                            (default 1000) until --until, so the start is
//                                            counted until the program has settled (-1 when
//                                            it was still at work in the last MS before
//                                            --until);
//   until_us, until_cpu_us, until_rss_kib    the same at the fixed moment --until MS after the
//                                            start (default 8000).
// With --shot, the window of the last large frame is written as a PPM picture, to see
// which page was timed. Exits 1 when the program ends or shows nothing within the time-out
// (default 30 s).

#include <xcb/xcb.h>
#include <xcb/xcbext.h>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The DAMAGE extension's wire format; libxcb-damage is not needed for three messages.
xcb_extension_t damageExtension = {"DAMAGE", 0};

struct DamageQueryVersionRequest
{
    uint8_t majorOpcode;
    uint8_t minorOpcode;
    uint16_t length;
    uint32_t clientMajor;
    uint32_t clientMinor;
};

struct DamageCreateRequest
{
    uint8_t majorOpcode;
    uint8_t minorOpcode;
    uint16_t length;
    uint32_t damage;
    uint32_t drawable;
    uint8_t level;
    uint8_t pad[3];
};

struct DamageNotifyEvent
{
    uint8_t responseType;
    uint8_t level;
    uint16_t sequence;
    uint32_t drawable;
    uint32_t damage;
    uint32_t timestamp;
    int16_t areaX, areaY;
    uint16_t areaWidth, areaHeight;
    int16_t geometryX, geometryY;
    uint16_t geometryWidth, geometryHeight;
};
static_assert(sizeof(DamageNotifyEvent) == 32);

constexpr uint8_t kDamageQueryVersion = 0;
constexpr uint8_t kDamageCreate = 1;
constexpr uint8_t kReportRawRectangles = 0;

unsigned int sendDamageRequest(xcb_connection_t* connection, uint8_t opcode, void* request, size_t size,
                               bool hasReply)
{
    const xcb_protocol_request_t protocol = {1, &damageExtension, opcode, uint8_t(hasReply ? 0 : 1)};
    iovec parts[4] = {};
    parts[2].iov_base = request;
    parts[2].iov_len = size;
    return xcb_send_request(connection, hasReply ? XCB_REQUEST_CHECKED : 0, parts + 2, &protocol);
}

using Clock = std::chrono::steady_clock;

struct Sample
{
    long long wallUs = -1;
    long long cpuUs = -1;
    long long rssKib = -1;
};

// CPU time of every thread of the process, in microseconds, from the scheduler's own
// nanosecond counts (the tick counts of /proc/PID/stat are 10 ms coarse).
long long cpuMicros(pid_t pid)
{
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    DIR* dir = opendir(tasks.c_str());
    if (!dir)
        return -1;
    long long totalNs = 0;
    while (dirent* entry = readdir(dir)) {
        if (entry->d_name[0] == '.')
            continue;
        std::ifstream schedstat(tasks + "/" + entry->d_name + "/schedstat");
        long long ns = 0;
        if (schedstat >> ns)
            totalNs += ns;
    }
    closedir(dir);
    return totalNs / 1000;
}

// The peak resident memory of the process so far, in KiB.
long long peakRssKib(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0)
            return std::atoll(line.c_str() + 6);
    }
    return -1;
}

// Writes a window of a 24- or 32-bit visual (the usual TrueColor layouts) as a binary PPM.
bool writeShot(xcb_connection_t* connection, xcb_window_t window, const std::string& path)
{
    xcb_get_geometry_reply_t* geometry =
        xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr);
    if (!geometry)
        return false;
    const int width = geometry->width;
    const int height = geometry->height;
    std::free(geometry);
    xcb_get_image_reply_t* image = xcb_get_image_reply(
        connection, xcb_get_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, window, 0, 0, width, height, ~0u),
        nullptr);
    if (!image)
        return false;
    const uint8_t* pixels = xcb_get_image_data(image);
    const int length = xcb_get_image_data_length(image);
    bool written = false;
    if (length >= width * height * 4) {
        std::ofstream out(path, std::ios::binary);
        out << "P6\n" << width << " " << height << "\n255\n";
        for (int i = 0; i < width * height; ++i) {
            const char rgb[3] = {char(pixels[i * 4 + 2]), char(pixels[i * 4 + 1]), char(pixels[i * 4])};
            out.write(rgb, 3);
        }
        written = bool(out);
    }
    std::free(image);
    return written;
}

// Under this much CPU in the quiet time, a program counts as doing nothing: a timer that
// wakes it now and then is not a start still running.
constexpr long long kQuietCpuUs = 2000;

// The process as sampled every few milliseconds; the settled moment is found once the run is
// over.
struct Trace
{
    std::vector<Sample> samples;

    // Whether the process used under kQuietCpuUs in the `quietUs` from sample `i` on; none
    // when the trace ends before then.
    std::optional<bool> quietFrom(size_t i, long long quietUs) const
    {
        for (size_t j = i + 1; j < samples.size(); ++j) {
            if (samples[j].cpuUs - samples[i].cpuUs >= kQuietCpuUs)
                return false;
            if (samples[j].wallUs - samples[i].wallUs >= quietUs)
                return true;
        }
        return std::nullopt;
    }

    // The first sample at or after `from` from which on every stretch of `quietUs` that the
    // trace holds is quiet; none when the last whole stretch is not.
    Sample settledAfter(long long from, long long quietUs) const
    {
        std::optional<size_t> settled;
        for (size_t i = samples.size(); i-- > 0 && samples[i].wallUs >= from;) {
            const std::optional<bool> quiet = quietFrom(i, quietUs);
            if (!quiet)
                continue;
            if (!*quiet)
                break;
            settled = i;
        }
        return settled ? samples[*settled] : Sample{};
    }
};

void stop(pid_t pid)
{
    kill(pid, SIGTERM);
    for (int i = 0; i < 200; ++i) {
        if (waitpid(pid, nullptr, WNOHANG) == pid)
            return;
        usleep(10000);
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

int usage()
{
    std::fprintf(stderr,
                 "usage: first_frame [--settle MS] [--idle MS] [--until MS] [--timeout MS] [--shot FILE.ppm] "
                 "-- PROGRAM [ARGS...]\n");
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    long settleMs = 1000;
    long idleMs = 1000;
    long untilMs = 8000;
    long timeoutMs = 30000;
    std::string shot;
    int first = 1;
    for (; first < argc; ++first) {
        const std::string arg = argv[first];
        if (arg == "--") {
            ++first;
            break;
        }
        if (first + 1 >= argc)
            return usage();
        if (arg == "--settle")
            settleMs = std::atol(argv[++first]);
        else if (arg == "--idle")
            idleMs = std::atol(argv[++first]);
        else if (arg == "--until")
            untilMs = std::atol(argv[++first]);
        else if (arg == "--timeout")
            timeoutMs = std::atol(argv[++first]);
        else if (arg == "--shot")
            shot = argv[++first];
        else
            return usage();
    }
    if (first >= argc)
        return usage();

    int screenNumber = 0;
    xcb_connection_t* connection = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(connection)) {
        std::fprintf(stderr, "first_frame: no X display\n");
        return 1;
    }
    const xcb_query_extension_reply_t* damage = xcb_get_extension_data(connection, &damageExtension);
    if (!damage || !damage->present) {
        std::fprintf(stderr, "first_frame: the X server has no DAMAGE extension\n");
        return 1;
    }
    DamageQueryVersionRequest version = {};
    version.clientMajor = 1;
    version.clientMinor = 1;
    const unsigned int versionCookie =
        sendDamageRequest(connection, kDamageQueryVersion, &version, sizeof version, true);
    xcb_generic_error_t* error = nullptr;
    std::free(xcb_wait_for_reply(connection, versionCookie, &error));
    if (error) {
        std::fprintf(stderr, "first_frame: the DAMAGE extension refused its version\n");
        return 1;
    }
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (int i = 0; i < screenNumber; ++i)
        xcb_screen_next(&screens);
    // Top-level windows are the root's children; each new one is watched from its creation.
    const uint32_t events = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection, screens.data->root, XCB_CW_EVENT_MASK, &events);
    // A round trip, so the selection holds before the program can make a window.
    std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));

    const Clock::time_point start = Clock::now();
    const pid_t pid = fork();
    if (pid < 0)
        return 1;
    if (pid == 0) {
        execvp(argv[first], argv + first);
        std::fprintf(stderr, "first_frame: cannot start %s\n", argv[first]);
        _exit(127);
    }
    auto sample = [&] {
        Sample s;
        s.wallUs = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start).count();
        s.cpuUs = cpuMicros(pid);
        s.rssKib = peakRssKib(pid);
        return s;
    };

    Sample firstFrame;
    Sample settled;
    Trace trace;
    Sample until;
    int largeFrames = 0;
    xcb_window_t settledWindow = XCB_NONE;
    Clock::time_point lastLarge;
    const int fd = xcb_get_file_descriptor(connection);
    for (;;) {
        const Clock::time_point now = Clock::now();
        trace.samples.push_back(sample());
        if (now - start >= std::chrono::milliseconds(untilMs) && until.wallUs < 0)
            until = trace.samples.back();
        if (largeFrames > 0 && now - lastLarge >= std::chrono::milliseconds(settleMs) && until.wallUs >= 0)
            break;
        if (now - start >= std::chrono::milliseconds(timeoutMs)) {
            if (largeFrames > 0)
                break;
            std::fprintf(stderr, "first_frame: %s showed nothing within %ld ms\n", argv[first], timeoutMs);
            stop(pid);
            return 1;
        }
        if (waitpid(pid, nullptr, WNOHANG) == pid) {
            std::fprintf(stderr, "first_frame: %s ended before it settled\n", argv[first]);
            return 1;
        }
        pollfd readable = {fd, POLLIN, 0};
        poll(&readable, 1, 10);
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection)) {
            const uint8_t type = event->response_type & 0x7f;
            if (type == XCB_CREATE_NOTIFY) {
                const auto* created = reinterpret_cast<xcb_create_notify_event_t*>(event);
                DamageCreateRequest create = {};
                create.damage = xcb_generate_id(connection);
                create.drawable = created->window;
                create.level = kReportRawRectangles;
                sendDamageRequest(connection, kDamageCreate, &create, sizeof create, false);
                xcb_flush(connection);
            } else if (type == damage->first_event) {
                const auto* notify = reinterpret_cast<DamageNotifyEvent*>(event);
                const Sample now = sample();
                if (firstFrame.wallUs < 0)
                    firstFrame = now;
                const long long area = (long long)notify->areaWidth * notify->areaHeight;
                const long long window = (long long)notify->geometryWidth * notify->geometryHeight;
                if (window > 0 && area * 10 >= window * 4) {
                    settled = now;
                    settledWindow = notify->drawable;
                    lastLarge = Clock::now();
                    ++largeFrames;
                }
            }
            // Errors (a window gone before it was watched) and other events are of no interest.
            std::free(event);
        }
        if (xcb_connection_has_error(connection)) {
            std::fprintf(stderr, "first_frame: lost the X display\n");
            stop(pid);
            return 1;
        }
    }
    if (!shot.empty() && !writeShot(connection, settledWindow, shot))
        std::fprintf(stderr, "first_frame: could not write %s\n", shot.c_str());
    stop(pid);
    xcb_disconnect(connection);
    const Sample idle = trace.settledAfter(settled.wallUs, idleMs * 1000);
    std::printf("first_us=%lld first_cpu_us=%lld first_rss_kib=%lld settled_us=%lld settled_cpu_us=%lld "
                "settled_rss_kib=%lld large_frames=%d idle_us=%lld idle_cpu_us=%lld idle_rss_kib=%lld "
                "until_us=%lld until_cpu_us=%lld until_rss_kib=%lld\n",
                firstFrame.wallUs, firstFrame.cpuUs, firstFrame.rssKib, settled.wallUs, settled.cpuUs,
                settled.rssKib, largeFrames, idle.wallUs, idle.cpuUs, idle.rssKib, until.wallUs, until.cpuUs,
                until.rssKib);
    return 0;
}
