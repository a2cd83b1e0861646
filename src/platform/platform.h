// The services the game runs on: window, 2D drawing, input with an event hook, clock, resources, files.
//
// Game code calls only these free functions. Behind them sit interchangeable backends (SDL2 + OpenGL for
// the real program; a recording renderer, scripted events and a manual clock for tests), chosen before
// Graphics() is called. Nothing outside src/platform sees SDL or FreeType.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

// ---------------------------------------------------------------------------------------------------------
// Window and frame

// Sets the caption the window takes when it opens (and at once, if it is open).
void AppTitle(const std::string& title);
// Connects to the display the window will open on, so that a start-up with nowhere to show a window can
// stop before it does anything else. False when there is none (no display named, or the one named does not
// answer; the reason is then in GraphicsError()). A stand-in display (SDL's offscreen or dummy driver) counts
// only when SDL_VIDEODRIVER asks for it, as the tests do. Graphics() connects by itself when this was not
// called.
bool OpenDisplay();
// Graphics() flags: a frame the player can resize and maximise; the window opened maximised; the window
// opened filling the screen (the desktop's fullscreen: no change of video mode).
inline constexpr int GRAPHICS_RESIZABLE = 1;
inline constexpr int GRAPHICS_MAXIMISED = 2;
inline constexpr int GRAPHICS_FULLSCREEN = 4;
// Opens the centred, closable window, width x height in the window system's units; without flags its size
// is fixed. Returns 1 on success, 0 when no window or no OpenGL renderer could be had (the reason is then in
// GraphicsError()).
int Graphics(int width, int height, int depth = 0, int hertz = 60, int flags = 0);
// Why the last Graphics() call failed, empty when it did not.
const std::string& GraphicsError();
// The size drawn in, in device pixels: the window's drawable, which is larger than the window where the
// desktop scales windows itself. A new size takes effect at the Cls() that begins the next frame.
int GraphicsWidth();
int GraphicsHeight();
// True once after a Cls() began the first frame at a new drawable size, since last asked.
bool WindowResized();
// How many times its size the desktop asks a new window to open at (GDK_SCALE, or Xft.dpi over 96, on X11);
// 1 at normal density and where the window system scales windows itself. Asks the display OpenDisplay()
// connected to.
float WindowScale();
// The usable area (the screen less the desktop's panels) of the display a window opens on, in the window
// system's units; false when it is not known.
bool DesktopArea(int& width, int& height);
// The smallest size the player can give the open window, in the window system's units.
void SetMinimumWindowSize(int width, int height);
// Switches the open window between a window and the desktop's fullscreen.
void ToggleFullscreen();
// GRAPHICS_MAXIMISED and GRAPHICS_FULLSCREEN as the window is now.
int WindowState();
// The window's size, in the window system's units, the last time it was neither maximised nor fullscreen;
// false when nothing is open.
bool RestoredWindowSize(int& width, int& height);
// Closes the window and releases every backend resource; safe to call when nothing is open.
void EndGraphics();

void SetClsColor(int r, int g, int b);
// Fills the whole window with the clear colour; the viewport does not limit it.
void Cls();
// Paces to the frame rate (sync -1), then shows the frame. The target time advances 16 ms a frame plus
// 1 ms on 40 of every 60 frames; a frame that comes late moves the target to now. The first frame is shown
// at once and its frame's time waited out after it.
void Flip(int sync = -1);

// Ends the program at once with status 0, closing the window. Headless runs record the request instead.
void EndProgram();
// What the program keeps when it must end without the frame loop: when the display goes away (the game then
// ends with status 1), or when a close request (SIGTERM, SIGHUP) has not ended it within a second, the
// display holding it up. keep is called once, on whichever thread found it, and must not use the window; then
// one line on stderr says why and the process ends at once.
void OnForcedEnd(void (*keep)());

// ---------------------------------------------------------------------------------------------------------
// Events, hooks and polled input

// One input or window event as it passes the EmitEventHook chain.
struct TEvent {
  int32_t id = 0;
  std::shared_ptr<void> source;
  int32_t data = 0;
  int32_t mods = 0;
  int32_t x = 0;
  int32_t y = 0;
  std::shared_ptr<void> extra;
  // A key-down that is the system's auto-repeat of a held key. Only the arrow keys' repeats are delivered.
  bool repeat = false;
};

// Event ids.
inline constexpr int32_t EVENT_KEYDOWN = 0x101;
inline constexpr int32_t EVENT_KEYUP = 0x102;
inline constexpr int32_t EVENT_APPTERMINATE = 0x103;
// The window lost the input focus, or was minimised or hidden: the player has turned to something else.
inline constexpr int32_t EVENT_FOCUSLOST = 0x201;
// The window's drawable changed size: x, y the new size in device pixels.
inline constexpr int32_t EVENT_WINDOWSIZE = 0x202;
inline constexpr int32_t EVENT_MOUSEDOWN = 0x401;
inline constexpr int32_t EVENT_MOUSEUP = 0x402;
inline constexpr int32_t EVENT_MOUSEMOVE = 0x403;
inline constexpr int32_t EVENT_MOUSEWHEEL = 0x404;

// Modifier keys held with a key, as bits of TEvent::mods.
inline constexpr int32_t MOD_SHIFT = 1;
inline constexpr int32_t MOD_CONTROL = 2;
inline constexpr int32_t MOD_ALT = 4;
inline constexpr int32_t MOD_SYSTEM = 8;

// Mouse buttons as events and MouseHit number them.
inline constexpr int MOUSE_LEFT = 1;
inline constexpr int MOUSE_RIGHT = 2;
inline constexpr int MOUSE_OTHER = 3;
// Key codes as key events and KeyHit number them: a character's own code where it has one.
inline constexpr int KEY_BACKSPACE = 8;
inline constexpr int KEY_RETURN = 13;
inline constexpr int KEY_ESCAPE = 27;
inline constexpr int KEY_SPACE = 32;
inline constexpr int KEY_DELETE = 127;
inline constexpr int KEY_C = 'c';
inline constexpr int KEY_P = 'p';
inline constexpr int KEY_R = 'r';
inline constexpr int KEY_V = 'v';
// The sound: M mutes and unmutes; + (= on the main keys, where + is its shifted key) and - step the volume.
inline constexpr int KEY_M = 'm';
inline constexpr int KEY_PLUS = '+';
inline constexpr int KEY_EQUALS = '=';
inline constexpr int KEY_MINUS = '-';
inline constexpr int KEY_KEYPAD_MINUS = 0x40000056;
inline constexpr int KEY_KEYPAD_PLUS = 0x40000057;
inline constexpr int KEY_PAUSE = 0x40000048;
// Opens the rules, as desktop programs open their help.
inline constexpr int KEY_F1 = 0x4000003A;
// Switches fullscreen, as Alt+Return does; the platform takes both, so that no state sees them.
inline constexpr int KEY_F11 = 0x40000044;
inline constexpr int KEY_RIGHT = 0x4000004F;
inline constexpr int KEY_LEFT = 0x40000050;
inline constexpr int KEY_DOWN = 0x40000051;
inline constexpr int KEY_UP = 0x40000052;
// The arrow keys: the only keys whose auto-repeat counts as presses while they are held.
inline constexpr bool IsArrowKey(int key) {
  return key == KEY_RIGHT || key == KEY_LEFT || key == KEY_DOWN || key == KEY_UP;
}

// Hook ids.
inline constexpr int EmitEventHook = 1;

// A hook function: gets the hook id, the data (for EmitEventHook, the TEvent) and the context it was
// registered with; returns the data for the next hook, or null to stop it there.
using HookFunction = std::shared_ptr<TEvent> (*)(int hookId, std::shared_ptr<TEvent> data,
                                                 const std::shared_ptr<void>& context);

// Appends a registration. Higher priorities run first; equal priorities in the order they were added.
// A registration added while an event is being delivered does not get that event.
void AddHook(int hookId, HookFunction fn, std::shared_ptr<void> context, int priority = 0);
// Removes the first registration of fn with this very context (compared by address). A registration
// removed while an event is delivered still leads on to the ones after it. Unknown pairs are ignored.
void RemoveHook(int hookId, HookFunction fn, const std::shared_ptr<void>& context);
// Passes data through the hooks registered under hookId; returns what the last hook returned.
std::shared_ptr<TEvent> RunHooks(int hookId, std::shared_ptr<TEvent> data);

// True once after a close or quit request. Delivers pending events first, like every input query.
bool AppTerminate();
// True once after the window lost the input focus, or was minimised or hidden, since last asked. Delivers
// pending events first.
bool FocusLost();
// Presses of key k (27 Escape) since last asked, then reset. A held arrow key's auto-repeats count too.
int KeyHit(int key);
// Presses of key k made while Ctrl was held (Ctrl+C: KEY_C) since last asked, then reset. KeyHit counts them
// as well, as presses of the key.
int ControlKeyHit(int key);
// Presses of mouse button b (1 left, 2 right, 3 other) since last asked, then reset.
int MouseHit(int button);
// Whether the button is held now.
int MouseDown(int button);
int MouseX();
int MouseY();
void FlushKeys();
void FlushMouse();
// Delivers every pending window event through the hook chain (all input queries do this first).
void PollSystem();

// ---------------------------------------------------------------------------------------------------------
// Clipboard: the system's, shared with every other program; a window must be open.

// Puts text on the clipboard. False when it could not be put there (no window open).
bool SetClipboardText(const std::string& text);
// The text on the clipboard as the system gives it (UTF-8); empty when it holds none, or no window is open.
std::string GetClipboardText();

// ---------------------------------------------------------------------------------------------------------
// Drawing state. The getters report exactly what was set; clamping happens only when drawing.

void SetColor(int r, int g, int b);
void GetColor(int& r, int& g, int& b);
void SetAlpha(float alpha);
float GetAlpha();
void SetScale(float sx, float sy);
void GetScale(float& sx, float& sy);
// Added to every drawing position (not to the viewport).
void SetOrigin(float x, float y);
void GetOrigin(float& x, float& y);
// The clip rectangle, in window pixels.
void SetViewport(int x, int y, int w, int h);
void GetViewport(int& x, int& y, int& w, int& h);
inline constexpr int ALPHABLEND = 3;
inline constexpr int LIGHTBLEND = 4;
// 3: source x alpha + destination x (1 - alpha); 4: source x alpha + destination.
void SetBlend(int mode);
int GetBlend();

// Filled rectangle and ellipse in the current colour, alpha and blend; position plus origin, size scaled.
void DrawRect(float x, float y, float w, float h);
void DrawOval(float x, float y, float w, float h);

// Drawing kept from one frame to the next, for callers that draw much the same every frame (a big board).
// RepeatGroup(key) opens the frame's next group (groups are counted from the frame's start) and returns
// false: the caller draws as usual, then calls EndGroup(). When the same group of a later frame comes with
// the same key and the same drawing state as the last time it was drawn, RepeatGroup instead draws again what
// it drew, leaves the drawing state (colour, alpha, scale, origin, viewport, blend) as it left it, and
// returns true: the caller skips its drawing and EndGroup. The key must stand for everything the group draws
// besides the drawing state it starts with; key 0 never repeats. Groups do not nest: inside a group,
// RepeatGroup returns false and its EndGroup closes nothing.
bool RepeatGroup(uint64_t key);
void EndGroup();
// Mixes a value into a key: order-dependent, one multiply a word (not meant against adversaries).
inline uint64_t MixKey(uint64_t key, uint64_t value) {
  key = (key ^ value) * 0x9e3779b97f4a7c15ULL;
  return key ^ (key >> 32);
}
// Two 32-bit values in one word, to mix into a key (floats by their bits).
inline uint64_t KeyPair(int32_t a, int32_t b) {
  return uint64_t{static_cast<uint32_t>(a)} | (uint64_t{static_cast<uint32_t>(b)} << 32);
}
inline uint64_t KeyPair(float a, float b) {
  return KeyPair(std::bit_cast<int32_t>(a), std::bit_cast<int32_t>(b));
}

// ---------------------------------------------------------------------------------------------------------
// Fonts and text

// A TrueType face at one pixel size, with its glyphs rendered once.
class TImageFont;
using ImageFont = std::shared_ptr<TImageFont>;

// Loads an embedded TrueType font ("incbin::NAME") at size pixels. Style 4 asks for smoothed glyphs. Null
// on failure, and for any other locator: the game reads no font files.
ImageFont LoadImageFont(const std::string& locator, int size, int style = 4);
// Selects the font for DrawText and the metrics; null selects the built-in font.
void SetImageFont(const ImageFont& font);
ImageFont GetImageFont();
// Draws t (one character per byte, Latin-1) with its top-left at (x, y) plus the origin, scaled.
void DrawText(const std::string& t, float x, float y);
// Sum of the glyph advances, unscaled.
int TextWidth(const std::string& t);
// The font's line height, unscaled, whatever t is.
int TextHeight(const std::string& t);

// ---------------------------------------------------------------------------------------------------------
// Embedded resources

// Registers bytes (which must outlive the program) under a name, for the locator "incbin::" + name.
void RegisterIncbin(const std::string& name, const unsigned char* data, std::size_t size);
// The bytes registered under name; size 0 and null when there are none.
struct IncbinData {
  const unsigned char* data = nullptr;
  std::size_t size = 0;
};
IncbinData FindIncbin(const std::string& name);

// ---------------------------------------------------------------------------------------------------------
// Clock

// Milliseconds from an arbitrary start, wrapping as a signed 32-bit value.
int32_t MilliSecs();

// ---------------------------------------------------------------------------------------------------------
// Byte file streams

class TStream;
using Stream = std::shared_ptr<TStream>;

inline constexpr int FILETYPE_NONE = 0;
inline constexpr int FILETYPE_FILE = 1;
inline constexpr int FILETYPE_DIR = 2;
// 0 nothing there, 1 a regular file, 2 a directory.
int FileType(const std::string& path);
// Opens a file for reading; null when it cannot be opened or is not a regular file (a FIFO or a device is
// never opened, so nothing blocks).
Stream ReadStream(const std::string& path);
// Creates or empties a file and opens it for writing; null when that fails.
Stream WriteStream(const std::string& path);
// Bytes up to a line feed, a zero byte or the end; carriage returns dropped, one character per byte.
std::string ReadLine(const Stream& stream);
bool Eof(const Stream& stream);
// Writes one byte per character. Returns false once any write on the stream has failed.
bool WriteString(const Stream& stream, const std::string& text);
// Flushes the data to the disk (not only to the system's cache). Returns false on any failure so far.
bool FlushStream(const Stream& stream);
// Closes the stream. Returns false when any write, the flush or the close failed.
bool CloseStream(const Stream& stream);
// Replaces `to` by `from` in one step (same file system). Returns false on failure.
bool RenameFile(const std::string& from, const std::string& to);
// Removes a file. Returns false on failure.
bool DeleteFile(const std::string& path);

// Anything else at a path: a FIFO, a device, a socket, a link loop, or a path that cannot be looked at.
inline constexpr int FILETYPE_OTHER = 3;
// As FileType, links followed, but telling FILETYPE_OTHER apart from nothing. A link naming nothing is 0:
// writing through it creates the file it names.
int FileKind(const std::string& path);
// Makes `text` the whole content of the file at `path` the way a careful editor saves, and returns the
// empty string, or a sentence saying why the file was not written:
// - links are followed to the file they name (created when missing); the links stay as they are;
// - the text goes to a new file of a fresh name beside that file, created exclusively, flushed to the disk
//   and renamed over it with the old file's permissions, so a reader sees the old file or the new one;
// - a file the user may not write is left as it is, even where the directory would allow replacing it;
// - a writable file in a directory that forbids new files is written in place instead;
// - a directory, or anything else that is not a regular file, is never written.
std::string SaveFileSafely(const std::string& path, const std::string& text);

// Removes the file at `path` the way SaveFileSafely writes it, and returns the empty string, or a sentence
// saying why it was not removed: links are followed and stay, naming nothing now; the file they name is
// removed, unless the user may not write it; a directory, or anything else that is not a regular file, is
// never removed. Nothing at the path is no fault.
std::string RemoveFileSafely(const std::string& path);

// An advisory lock on the directory holding the file a path names (links followed), taken by each process
// that saves that file, so that saves of several processes take turns. Released when destroyed; leaves no
// file behind. Proceeds unlocked when the directory cannot be locked, or is held for more than two seconds.
class TDirectoryLock {
 public:
  explicit TDirectoryLock(const std::string& path);
  ~TDirectoryLock();
  TDirectoryLock(const TDirectoryLock&) = delete;
  TDirectoryLock& operator=(const TDirectoryLock&) = delete;
  // Whether the lock is held.
  bool Held() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};
