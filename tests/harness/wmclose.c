/* Asks a window to close as a window manager does: a WM_DELETE_WINDOW
 * client message. Usage: wmclose <window id> (on $DISPLAY). */
#include <X11/Xlib.h>
#include <stdio.h>
#include <stdlib.h>

int main(int argc, char** argv)
{
	if (argc != 2)
	{
		fprintf(stderr, "usage: wmclose <window id>\n");
		return 2;
	}
	Display* display = XOpenDisplay(NULL);
	if (!display)
	{
		fprintf(stderr, "wmclose: cannot open display\n");
		return 1;
	}
	Window window = (Window)strtoul(argv[1], NULL, 0);
	XEvent e = {0};
	e.xclient.type = ClientMessage;
	e.xclient.window = window;
	e.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
	e.xclient.format = 32;
	e.xclient.data.l[0] = (long)XInternAtom(display, "WM_DELETE_WINDOW", False);
	e.xclient.data.l[1] = CurrentTime;
	XSendEvent(display, window, False, NoEventMask, &e);
	XFlush(display);
	XCloseDisplay(display);
	return 0;
}
