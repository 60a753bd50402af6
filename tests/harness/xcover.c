/* Another client's window over the screen: it is mapped at the given place,
 * takes the input focus (reverting to its parent, the root, when it goes)
 * and stays until its standard input ends; going, it exposes what it hid.
 * Usage: xcover <x> <y> <width> <height> (on $DISPLAY); prints its window id
 * once it has the focus. */
#include <X11/Xlib.h>
#include <stdio.h>
#include <stdlib.h>

int main(int argc, char** argv)
{
	if (argc != 5)
	{
		fprintf(stderr, "usage: xcover <x> <y> <width> <height>\n");
		return 2;
	}
	Display* display = XOpenDisplay(NULL);
	if (!display)
	{
		fprintf(stderr, "xcover: cannot open display\n");
		return 1;
	}
	int screen = DefaultScreen(display);
	XSetWindowAttributes attributes;
	attributes.background_pixel = WhitePixel(display, screen);
	attributes.event_mask = StructureNotifyMask;
	Window window = XCreateWindow(display, RootWindow(display, screen), atoi(argv[1]), atoi(argv[2]),
		(unsigned)atoi(argv[3]), (unsigned)atoi(argv[4]), 0, CopyFromParent, InputOutput, CopyFromParent,
		CWBackPixel | CWEventMask, &attributes);
	XMapRaised(display, window);
	XEvent e;
	do
		XNextEvent(display, &e);
	while (e.type != MapNotify);
	XSetInputFocus(display, window, RevertToParent, CurrentTime);
	XSync(display, False);
	printf("0x%lx\n", (unsigned long)window);
	fflush(stdout);

	while (getchar() != EOF)
		;
	XDestroyWindow(display, window);
	XSync(display, False);
	XCloseDisplay(display);
	return 0;
}
