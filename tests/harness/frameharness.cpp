// Preloaded into an unmodified lesson program (LD_PRELOAD) to make its runs
// deterministic and observable. It replaces SDL's clock with a virtual one
// that advances a fixed step per presented frame, saves chosen frames as
// PPM images before they are presented, holds keys over frame ranges, pushes
// events after given frames and logs every frame with its clock and title.
//
// HARNESS_SCRIPT names the script (see tests/e2e/README.md), HARNESS_OUT the
// folder for frames.log and the saved frames. Only this library reads them.
#include <SDL2/SDL.h>
#include <GL/gl.h>
#include <dlfcn.h>

#include <sys/resource.h>
#include <unistd.h>
#include <time.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct HeldKey
{
	int iFirst, iLast;
	SDL_Scancode scancode;
};

struct Action
{
	std::string sKind;              // key, keyup, motion, resize, event, quit, pause, sync
	std::vector<std::string> args;
};

struct Harness
{
	bool bLoaded = false;
	bool bFailInit = false;         // the first SDL_Init fails, as when the X server is not there yet
	Uint64 uiStart = 0;
	Uint64 uiStep = 16;
	Uint64 uiExtra = 0;             // added by pause actions
	int iFrames = 0;                // frames presented while active
	int iInactiveSwaps = 0;
	bool bActive = false;
	bool bStarted = false;          // actions after frame 0 were run
	std::set<int> saves;
	std::set<int> rssFrames;        // frames after which the resident size is logged
	std::vector<HeldKey> held;
	std::multimap<std::string, Action> actions; // by "N" (after frame N) or "sN" (N-th idle sleep)
	int iSleeps = 0;                // idle sleeps since the first focus gain
	std::string sOut;
	FILE* log = nullptr;
	SDL_Window* window = nullptr;
	Uint8 keys[SDL_NUM_SCANCODES];
};

Harness& H()
{
	static Harness h;
	return h;
}

void Fail(const std::string& message)
{
	fprintf(stderr, "frameharness: %s\n", message.c_str());
	_Exit(99);
}

void ParseRange(const std::string& text, int& first, int& last)
{
	size_t dash = text.find('-');
	first = atoi(text.substr(0, dash).c_str());
	last = dash == std::string::npos ? first : atoi(text.substr(dash + 1).c_str());
}

void LogPeak();

void Load()
{
	Harness& h = H();
	if (h.bLoaded)
		return;
	h.bLoaded = true;

	const char* out = getenv("HARNESS_OUT");
	h.sOut = out ? out : ".";
	h.log = fopen((h.sOut + "/frames.log").c_str(), "w");
	if (!h.log)
		Fail("cannot write " + h.sOut + "/frames.log");
	setvbuf(h.log, nullptr, _IOLBF, 0);
	atexit(LogPeak);

	const char* path = getenv("HARNESS_SCRIPT");
	if (!path)
		return;
	FILE* f = fopen(path, "r");
	if (!f)
		Fail(std::string("cannot read script ") + path);
	char line[512];
	while (fgets(line, sizeof line, f))
	{
		std::string text(line);
		text = text.substr(0, text.find('#'));
		std::istringstream in(text);
		std::vector<std::string> words;
		for (std::string w; in >> w;)
			words.push_back(w);
		if (words.empty())
			continue;
		const std::string& cmd = words[0];
		auto need = [&](size_t n) {
			if (words.size() < n)
				Fail("too few words in script line: " + text);
		};
		if (cmd == "failinit") h.bFailInit = true;
		else if (cmd == "step") { need(2); h.uiStep = strtoull(words[1].c_str(), nullptr, 10); }
		else if (cmd == "start") { need(2); h.uiStart = strtoull(words[1].c_str(), nullptr, 10); }
		else if (cmd == "save")
		{
			need(2);
			for (size_t i = 1; i < words.size(); i++)
			{
				int a, b;
				ParseRange(words[i], a, b);
				for (int n = a; n <= b; n++)
					h.saves.insert(n);
			}
		}
		else if (cmd == "rss")
		{
			need(2);
			for (size_t i = 1; i < words.size(); i++)
				h.rssFrames.insert(atoi(words[i].c_str()));
		}
		else if (cmd == "hold")
		{
			need(3);
			HeldKey k;
			ParseRange(words[1], k.iFirst, k.iLast);
			k.scancode = SDL_GetScancodeFromName(words[2].c_str());
			if (k.scancode == SDL_SCANCODE_UNKNOWN)
				Fail("unknown key " + words[2]);
			h.held.push_back(k);
		}
		else if (cmd == "key" || cmd == "keyup" || cmd == "motion" || cmd == "resize" ||
			cmd == "event" || cmd == "quit" || cmd == "pause" || cmd == "sync")
		{
			need(2);
			Action a;
			a.sKind = cmd;
			a.args.assign(words.begin() + 2, words.end());
			h.actions.insert({words[1], a});
		}
		else
			Fail("unknown script command " + cmd);
	}
	fclose(f);
}

template <typename F>
F Real(const char* name)
{
	void* p = dlsym(RTLD_NEXT, name);
	if (!p)
		Fail(std::string("no real ") + name);
	return (F)p;
}

// Wall-clock microseconds of CLOCK_MONOTONIC, the clock of Python's
// time.monotonic(), so that a test can relate it to the program's start.
unsigned long long WallMicroseconds()
{
	timespec ts;
	clock_gettime(CLOCK_MONOTONIC, &ts);
	return (unsigned long long)ts.tv_sec * 1000000ull + (unsigned long long)ts.tv_nsec / 1000ull;
}

// The process's resident size (or its peak) in KiB, from /proc/self/status.
long StatusKiB(const char* field)
{
	FILE* f = fopen("/proc/self/status", "r");
	if (!f)
		return -1;
	char line[256];
	long value = -1;
	size_t n = strlen(field);
	while (fgets(line, sizeof line, f))
		if (strncmp(line, field, n) == 0)
			value = atol(line + n);
	fclose(f);
	return value;
}

void LogPeak()
{
	if (H().log)
	{
		rusage usage;
		getrusage(RUSAGE_SELF, &usage);
		fprintf(H().log, "peak rss %ld kib\n", usage.ru_maxrss);
	}
}

Uint64 Now()
{
	Harness& h = H();
	return h.uiStart + Uint64(h.iFrames) * h.uiStep + h.uiExtra;
}

void PushWindowEvent(Uint8 sub, int d1, int d2)
{
	SDL_Event e;
	SDL_zero(e);
	e.type = SDL_WINDOWEVENT;
	e.window.event = sub;
	e.window.windowID = H().window ? SDL_GetWindowID(H().window) : 0;
	e.window.data1 = d1;
	e.window.data2 = d2;
	SDL_PushEvent(&e);
}

void RunAction(const Action& a)
{
	Harness& h = H();
	SDL_Event e;
	SDL_zero(e);
	Uint32 windowID = h.window ? SDL_GetWindowID(h.window) : 0;
	if (a.sKind == "key" || a.sKind == "keyup")
	{
		if (a.args.empty())
			Fail("key needs a key name");
		SDL_Scancode sc = SDL_GetScancodeFromName(a.args[0].c_str());
		if (sc == SDL_SCANCODE_UNKNOWN)
			Fail("unknown key " + a.args[0]);
		e.type = a.sKind == "key" ? SDL_KEYDOWN : SDL_KEYUP;
		e.key.windowID = windowID;
		e.key.state = a.sKind == "key" ? SDL_PRESSED : SDL_RELEASED;
		e.key.repeat = a.args.size() > 1 && a.args[1] == "repeat";
		e.key.keysym.scancode = sc;
		e.key.keysym.sym = SDL_GetKeyFromScancode(sc);
		SDL_PushEvent(&e);
	}
	else if (a.sKind == "motion")
	{
		if (a.args.size() < 2)
			Fail("motion needs dx dy");
		e.type = SDL_MOUSEMOTION;
		e.motion.windowID = a.args.size() > 2 && a.args[2] == "otherwindow" ? windowID + 1000 : windowID;
		e.motion.xrel = atoi(a.args[0].c_str());
		e.motion.yrel = atoi(a.args[1].c_str());
		SDL_PushEvent(&e);
	}
	else if (a.sKind == "resize")
	{
		if (a.args.size() < 2)
			Fail("resize needs width height");
		int w = atoi(a.args[0].c_str()), hgt = atoi(a.args[1].c_str());
		SDL_SetWindowSize(h.window, w, hgt);
		// Wait for the X server's answer, so that the next pass drains the
		// size change and the run stays deterministic.
		for (int i = 0; i < 400; i++)
		{
			SDL_PumpEvents();
			int cw, ch;
			SDL_GetWindowSize(h.window, &cw, &ch);
			if (cw == w && ch == hgt)
				break;
			SDL_Delay(5);
		}
	}
	else if (a.sKind == "event")
	{
		if (a.args.empty())
			Fail("event needs a name");
		const std::string& n = a.args[0];
		int d1 = a.args.size() > 1 ? atoi(a.args[1].c_str()) : 0;
		int d2 = a.args.size() > 2 ? atoi(a.args[2].c_str()) : 0;
		if (n == "size_changed") PushWindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, d1, d2);
		else if (n == "exposed") PushWindowEvent(SDL_WINDOWEVENT_EXPOSED, 0, 0);
		else if (n == "focus_gained") PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED, 0, 0);
		else if (n == "focus_lost") PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST, 0, 0);
		else Fail("unknown window event " + n);
	}
	else if (a.sKind == "quit")
	{
		e.type = SDL_QUIT;
		SDL_PushEvent(&e);
	}
	else if (a.sKind == "pause")
	{
		if (a.args.empty())
			Fail("pause needs milliseconds");
		h.uiExtra += strtoull(a.args[0].c_str(), nullptr, 10);
	}
	else if (a.sKind == "sync")
	{
		// The program stands still (its clock too) until the test creates the
		// named file, so that input given meanwhile through the X server is
		// drained in the next pass, at a frame known in advance.
		if (a.args.empty())
			Fail("sync needs a name");
		fprintf(h.log, "sync %s\n", a.args[0].c_str());
		std::string path = h.sOut + "/" + a.args[0];
		timespec tick = {0, 2000000};
		for (int i = 0; access(path.c_str(), F_OK) != 0; i++)
		{
			if (i > 30000)
				Fail("no release of sync " + a.args[0] + " within 60 s");
			nanosleep(&tick, nullptr);
		}
	}
}

void RunActions(const std::string& when)
{
	auto range = H().actions.equal_range(when);
	for (auto it = range.first; it != range.second; ++it)
		RunAction(it->second);
}

typedef void (APIENTRY* PFBindBuffer)(GLenum, GLuint);
typedef void (APIENTRY* PFBindFramebuffer)(GLenum, GLuint);

// Reads the back buffer, leaving the GL state that the read touches as it was.
void SaveFrame(SDL_Window* window, int frame)
{
	static PFBindBuffer bindBuffer = (PFBindBuffer)SDL_GL_GetProcAddress("glBindBuffer");
	static PFBindFramebuffer bindFramebuffer = (PFBindFramebuffer)SDL_GL_GetProcAddress("glBindFramebuffer");
	if (!bindBuffer || !bindFramebuffer)
		Fail("no glBindBuffer or glBindFramebuffer");

	// Errors the program left pending must stay for its own report, so the
	// harness keeps none of its own: it only reads state and restores it.
	GLint packAlignment, packRowLength, packBuffer, readFramebuffer, readBuffer;
	glGetIntegerv(GL_PACK_ALIGNMENT, &packAlignment);
	glGetIntegerv(0x0D02 /* GL_PACK_ROW_LENGTH */, &packRowLength);
	glGetIntegerv(0x88ED /* GL_PIXEL_PACK_BUFFER_BINDING */, &packBuffer);
	glGetIntegerv(0x8CAA /* GL_READ_FRAMEBUFFER_BINDING */, &readFramebuffer);
	glGetIntegerv(GL_READ_BUFFER, &readBuffer);

	int w, h;
	SDL_GL_GetDrawableSize(window, &w, &h);
	std::vector<unsigned char> pixels(size_t(w) * h * 3);

	glPixelStorei(GL_PACK_ALIGNMENT, 1);
	glPixelStorei(0x0D02, 0);
	bindBuffer(0x88EB /* GL_PIXEL_PACK_BUFFER */, 0);
	bindFramebuffer(0x8CA8 /* GL_READ_FRAMEBUFFER */, 0);
	glReadBuffer(GL_BACK);
	glReadPixels(0, 0, w, h, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());

	glPixelStorei(GL_PACK_ALIGNMENT, packAlignment);
	glPixelStorei(0x0D02, packRowLength);
	bindBuffer(0x88EB, packBuffer);
	bindFramebuffer(0x8CA8, readFramebuffer);
	glReadBuffer(readBuffer);

	char name[64];
	snprintf(name, sizeof name, "/frame_%05d.ppm", frame);
	FILE* f = fopen((H().sOut + name).c_str(), "wb");
	if (!f)
		Fail("cannot write frame");
	fprintf(f, "P6\n%d %d\n255\n", w, h);
	// GL's rows run bottom-up; the image's run top-down.
	for (int y = h - 1; y >= 0; y--)
		fwrite(pixels.data() + size_t(y) * w * 3, 1, size_t(w) * 3, f);
	fclose(f);
}

} // namespace

extern "C" {

Uint32 SDL_GetTicks(void)
{
	Load();
	return Uint32(Now());
}

Uint64 SDL_GetTicks64(void)
{
	Load();
	return Now();
}

Uint64 SDL_GetPerformanceCounter(void)
{
	Load();
	return Now() * 1000;
}

Uint64 SDL_GetPerformanceFrequency(void)
{
	return 1000000;
}

int SDL_Init(Uint32 flags)
{
	Load();
	static auto real = Real<int (*)(Uint32)>("SDL_Init");
	Harness& h = H();
	if (h.bFailInit)
	{
		h.bFailInit = false;
		return SDL_SetError("frameharness: SDL_Init failed on purpose");
	}
	return real(flags);
}

// The inactive window's passes sleep; once the run has started, the virtual
// clock moves by the sleep instead, and actions may be keyed to the sleeps.
void SDL_Delay(Uint32 ms)
{
	Load();
	static auto real = Real<void (*)(Uint32)>("SDL_Delay");
	Harness& h = H();
	if (!h.bStarted || h.bActive)
	{
		real(ms);
		return;
	}
	h.uiExtra += ms;
	h.iSleeps++;
	fprintf(h.log, "sleep %d ticks %llu\n", h.iSleeps, (unsigned long long)Now());
	RunActions("s" + std::to_string(h.iSleeps));
	real(1);
}

int SDL_PollEvent(SDL_Event* event)
{
	Load();
	static auto real = Real<int (*)(SDL_Event*)>("SDL_PollEvent");
	Harness& h = H();
	int r = real(event);
	if (r && event && event->type == SDL_WINDOWEVENT)
	{
		if (event->window.event == SDL_WINDOWEVENT_FOCUS_GAINED)
		{
			h.bActive = true;
			fprintf(h.log, "focus gained ticks %llu\n", (unsigned long long)Now());
			if (!h.bStarted)
			{
				h.bStarted = true;
				if (!h.window)
					h.window = SDL_GetWindowFromID(event->window.windowID);
				RunActions("0");
			}
		}
		else if (event->window.event == SDL_WINDOWEVENT_FOCUS_LOST)
		{
			h.bActive = false;
			fprintf(h.log, "focus lost ticks %llu\n", (unsigned long long)Now());
		}
	}
	return r;
}

const Uint8* SDL_GetKeyboardState(int* numkeys)
{
	Load();
	static auto real = Real<const Uint8* (*)(int*)>("SDL_GetKeyboardState");
	Harness& h = H();
	int n = 0;
	const Uint8* state = real(&n);
	if (n > SDL_NUM_SCANCODES)
		n = SDL_NUM_SCANCODES;
	memset(h.keys, 0, sizeof h.keys);
	memcpy(h.keys, state, n);
	int frame = h.iFrames + 1; // the frame being drawn
	for (const HeldKey& k : h.held)
		if (frame >= k.iFirst && frame <= k.iLast)
			h.keys[k.scancode] = 1;
	if (numkeys)
		*numkeys = SDL_NUM_SCANCODES;
	return h.keys;
}

void SDL_GL_SwapWindow(SDL_Window* window)
{
	Load();
	static auto real = Real<void (*)(SDL_Window*)>("SDL_GL_SwapWindow");
	Harness& h = H();
	h.window = window;
	if (!h.bActive)
	{
		h.iInactiveSwaps++;
		fprintf(h.log, "inactive swap %d ticks %llu\n", h.iInactiveSwaps, (unsigned long long)Now());
		real(window);
		return;
	}

	int frame = h.iFrames + 1;
	if (h.saves.count(frame))
		SaveFrame(window, frame);
	int w, hgt;
	SDL_GetWindowSize(window, &w, &hgt);
	real(window);
	fprintf(h.log, "frame %d ticks %llu wall %llu size %dx%d title %s\n", frame, (unsigned long long)Now(),
		WallMicroseconds(), w, hgt, SDL_GetWindowTitle(window));
	if (h.rssFrames.count(frame))
		fprintf(h.log, "rss %d %ld kib\n", frame, StatusKiB("VmRSS:"));
	h.iFrames = frame;
	RunActions(std::to_string(frame));
}

} // extern "C"
