#pragma once

// What the program imports from the page (Page.js) and what the page calls back. Only numbers
// cross: an element is a handle, a text the address and the length of its UTF-16 units (lone
// surrogates as they are), a name an ASCII string. A call that gives a text or bytes back
// returns its length; Taken* copies it into the program's memory before the next such call.

#include "UnicodeString.h"

#include <cstdint>
#include <string>

extern "C" {
void PageTake(void *out);
// A file's length when its answer is there at once, -1 when it could not be had, or -2 when
// FileArrived brings the answer to this request later.
int PageFetchFile(const char16_t *name, int length, int request);
// A file that the page's head fetched: its length, or -1.
int PageStartFile(const char16_t *name, int length);
// The address (0) or the reason (1) of the file that could not be had.
int PageFileFailure(int part);
int PageLocaleName();
double PageDevicePixelRatio();
// Calls RatioChanged whenever the device pixel ratio changes.
void PageWatchRatio();

int PageForm();
int PageFormCanvas(int form);
int PagePlace(int form, const char *tag, const char *className, int left, int top, int width, int height);
void PageSet(int element, const char *name, const char16_t *text, int length);
void PageSetNumber(int element, const char *name, int value);
void PageSetStyle(int element, const char *name, const char16_t *text, int length);
// 0xFFRRGGBB of the scheme of the form the element stands on: its background (0) or text (1).
std::uint32_t PageSchemeColor(int element, int role);
void PageSetAttribute(int element, const char *name, const char16_t *text, int length);
int PageValue(int element);
void PageSetTitle(const char16_t *text, int length);
void PageShow(int element, int visible);
void PageDescription(int form, const char16_t *text, int length);
void PageAnnounce(int form, const char16_t *text, int length);
void PageListen(int element, const char *type, int id, int code);
void PageScrollBox(int element);
void PageKeepFocus(int element);
void PageMade(int element);
void PageToStart(int element);
void PagePaint(int canvas, const std::uint8_t *pixels, int x, int y, int width, int height);
int PageEvery(unsigned interval, int id);
void PageStopTimer(int handle);
void PageReport(const char16_t *text, int textLength, const char16_t *caption, int captionLength);
void PageStartFailed(const char16_t *text, int length);
void PageFocusFirst(int form);

// The page's events, by the number of the control or timer.
void ControlEvent(int id, int code);
void TimerTick(int id);
void FormShortCut(int key);
void FileArrived(int request, int answer);
void RatioChanged();
}

UnicodeString TakenText(int length);
std::string TakenBytes(int length);

// The device pixel ratio that the page's canvases draw at: the page's, from 1 to 4, where the
// form's bitmap takes 29 MB; the browser scales it beyond.
double CanvasScale();
