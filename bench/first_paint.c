/* Starts a program on the X display in $DISPLAY and reports, in milliseconds from the start, when a
 * top-level window whose title contains a given text is first drawn into (its first damage), and the
 * program's resident memory a second after that. Used by startup_compare.sh to time two programs the
 * same way on the same display.
 *
 * usage: first_paint TITLE_TEXT TIMEOUT_S PROGRAM [ARGUMENTS...]
 * prints: "<ms to first paint> <VmRSS kB one second later>", or exits 1 on a timeout. */
#define _DEFAULT_SOURCE
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xdamage.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

static double NowMs(void)
{
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1000.0 + t.tv_nsec / 1e6;
}

static int TitleContains(Display* display, Window window, const char* text)
{
    int found = 0;
    Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    Atom netName = XInternAtom(display, "_NET_WM_NAME", False);
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char* value = NULL;
    if (XGetWindowProperty(display, window, netName, 0, 1024, False, utf8, &type, &format, &count, &after, &value) ==
            Success &&
        value) {
        found = strstr((const char*)value, text) != NULL;
        XFree(value);
    }
    if (!found) {
        char* name = NULL;
        if (XFetchName(display, window, &name) && name) {
            found = strstr(name, text) != NULL;
            XFree(name);
        }
    }
    return found;
}

static long ResidentKb(pid_t pid)
{
    char path[64];
    snprintf(path, sizeof path, "/proc/%d/status", (int)pid);
    FILE* f = fopen(path, "r");
    if (!f)
        return -1;
    char line[256];
    long kb = -1;
    while (fgets(line, sizeof line, f))
        if (sscanf(line, "VmRSS: %ld", &kb) == 1)
            break;
    fclose(f);
    return kb;
}

int main(int argc, char** argv)
{
    if (argc < 4) {
        fprintf(stderr, "usage: first_paint TITLE_TEXT TIMEOUT_S PROGRAM [ARGUMENTS...]\n");
        return 2;
    }
    const char* title = argv[1];
    const double timeoutMs = atof(argv[2]) * 1000.0;
    Display* display = XOpenDisplay(NULL);
    if (!display) {
        fprintf(stderr, "first_paint: no display\n");
        return 2;
    }
    int damageEvent, damageError;
    if (!XDamageQueryExtension(display, &damageEvent, &damageError)) {
        fprintf(stderr, "first_paint: the display has no DAMAGE extension\n");
        return 2;
    }
    Window root = DefaultRootWindow(display);
    XSelectInput(display, root, SubstructureNotifyMask);
    XSync(display, False);

    const double start = NowMs();
    pid_t child = fork();
    if (child == 0) {
        // The program's own output would mix with the figures.
        int quiet = open("/dev/null", O_WRONLY);
        dup2(quiet, 1);
        dup2(quiet, 2);
        execvp(argv[3], argv + 3);
        _exit(127);
    }
    Window target = None;
    double painted = -1;
    while (painted < 0) {
        const double left = timeoutMs - (NowMs() - start);
        if (left <= 0)
            break;
        if (!XPending(display)) {
            struct pollfd p = {ConnectionNumber(display), POLLIN, 0};
            poll(&p, 1, left < 50 ? (int)left + 1 : 50);
            continue;
        }
        XEvent e;
        XNextEvent(display, &e);
        if (e.type == MapNotify && target == None && TitleContains(display, e.xmap.window, title)) {
            target = e.xmap.window;
            XDamageCreate(display, target, XDamageReportNonEmpty);
            XSync(display, False);
        } else if (e.type == damageEvent + XDamageNotify && target != None &&
                   ((XDamageNotifyEvent*)&e)->drawable == target) {
            painted = NowMs() - start;
        }
    }
    long rss = -1;
    if (painted >= 0) {
        usleep(1000 * 1000);
        rss = ResidentKb(child);
    }
    kill(child, SIGTERM);
    for (int i = 0; i < 50 && waitpid(child, NULL, WNOHANG) == 0; ++i)
        usleep(100 * 1000);
    kill(child, SIGKILL);
    waitpid(child, NULL, 0);
    XCloseDisplay(display);
    if (painted < 0) {
        fprintf(stderr, "first_paint: no window titled \"%s\" was drawn within %s s\n", title, argv[2]);
        return 1;
    }
    printf("%.0f %ld\n", painted, rss);
    return 0;
}
