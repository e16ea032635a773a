// A stand-in for the kernel's joystick device, preloaded into the real game by the pad's
// end-to-end test: /dev/input/js0 opens the FIFO that QZ_FAKE_JS names, and the joystick
// ioctls on it answer as xpad does for an Xbox pad (8 axes, 11 buttons); the test writes the
// kernel's js_event records into the FIFO. Every other file opens as usual.
#include <dlfcn.h>
#include <fcntl.h>
#include <linux/joystick.h>

#include <cstdarg>
#include <cstdlib>
#include <cstring>

namespace
{

constexpr char DEVICE[] = "/dev/input/js0";
constexpr char AXES = 8;
constexpr char BUTTONS = 11;

int fakefd = -1; // the FIFO, as the game holds it

template <typename F> F Real(const char *name)
{
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

int Open(const char *real, const char *path, int flags, va_list args)
{
    const mode_t mode = (flags & O_CREAT) ? va_arg(args, mode_t) : 0;
    const auto open = Real<int (*)(const char *, int, ...)>(real);
    const char *fifo = std::getenv("QZ_FAKE_JS");
    if (!fifo || std::strcmp(path, DEVICE) != 0) return open(path, flags, mode);
    fakefd = open(fifo, flags);
    return fakefd;
}

} // namespace

extern "C" int open(const char *path, int flags, ...)
{
    va_list args;
    va_start(args, flags);
    const int fd = Open("open", path, flags, args);
    va_end(args);
    return fd;
}

extern "C" int open64(const char *path, int flags, ...)
{
    va_list args;
    va_start(args, flags);
    const int fd = Open("open64", path, flags, args);
    va_end(args);
    return fd;
}

// Declared here, not from <sys/ioctl.h>, whose declaration C++ reads as noexcept.
extern "C" int ioctl(int fd, unsigned long request, ...)
{
    va_list args;
    va_start(args, request);
    void *arg = va_arg(args, void *);
    va_end(args);
    if (fd >= 0 && fd == fakefd) {
        switch (request) {
        case JSIOCGVERSION:
            *static_cast<unsigned *>(arg) = JS_VERSION;
            return 0;
        case JSIOCGAXES:
            *static_cast<char *>(arg) = AXES;
            return 0;
        case JSIOCGBUTTONS:
            *static_cast<char *>(arg) = BUTTONS;
            return 0;
        }
    }
    return Real<int (*)(int, unsigned long, ...)>("ioctl")(fd, request, arg);
}
