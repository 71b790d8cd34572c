// The main window on a change of its monitor's DPI (WM_DPICHANGED, which Windows sends on a
// move to a monitor of another DPI, with the rectangle it suggests): the window takes the
// rectangle, and every control its place, size and font at the new DPI, the chart drawn again
// there; back at 96 DPI everything is as it was. Needs a screen: the window test runs it.

#include "DrawHistogram.h"
#include "TApplication.h"
#include "TForm1.h"
#include "Win32.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

struct Place
{
    LONG Left, Top, Width, Height;
    bool operator==(const Place &) const = default;
};

void PrintTo(const Place &place, std::ostream *out)
{
    *out << place.Left << "," << place.Top << " " << place.Width << "x" << place.Height;
}

Place Outer(HWND window)
{
    RECT frame {};
    GetWindowRect(window, &frame);
    return { frame.left, frame.top, frame.right - frame.left, frame.bottom - frame.top };
}

// The controls in the order of creation, in the form's client area.
std::vector<Place> Controls(TForm &form)
{
    std::vector<Place> places;
    for (HWND child = GetWindow(form.Handle(), GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        RECT frame {};
        GetWindowRect(child, &frame);
        MapWindowPoints(nullptr, form.Handle(), reinterpret_cast<POINT *>(&frame), 2);
        places.push_back({ frame.left, frame.top, frame.right - frame.left, frame.bottom - frame.top });
    }
    return places;
}

LONG FontHeight(TForm &form)
{
    LOGFONTW font {};
    GetObjectW(form.ControlFont(), sizeof(font), &font);
    return font.lfHeight;
}

// The chart of the last press as drawn straight at that DPI.
void ExpectChartAt(unsigned dpi)
{
    const auto *chart = dynamic_cast<const TBitmapCanvas *>(Form1->Image1->Canvas);
    ASSERT_NE(chart, nullptr);
    TBitmapCanvas direct(713, 217, dpi);
    direct.Rectangle(0, 0, 713, 217);
    DrawHistogram(AnalysisState, direct, 713, 217);
    ASSERT_EQ(chart->DeviceWidth(), direct.DeviceWidth());
    ASSERT_EQ(chart->DeviceHeight(), direct.DeviceHeight());
    for (int y = 0; y < direct.DeviceHeight(); ++y)
        for (int x = 0; x < direct.DeviceWidth(); ++x)
            ASSERT_EQ(chart->Pixel(x, y), direct.Pixel(x, y)) << "at " << x << ", " << y;
}

TEST(DpiChange, LaysOutAgainAtTheNewDpi)
{
    int argc = 0;
    TApplication application(argc, nullptr);
    Application->ReportSink = [](const UnicodeString &, const UnicodeString &) {};
    Application->CreateForm(Form1);
    ASSERT_EQ(Form1->Dpi(), 96u) << "run at 96 DPI";
    Form1->Button1->Click();
    const Place outer = Outer(Form1->Handle());
    const std::vector<Place> controls = Controls(*Form1);
    ASSERT_EQ(controls.size(), 9u);
    EXPECT_EQ(FontHeight(*Form1), -11);
    ExpectChartAt(96);

    RECT suggested { outer.Left + 10, outer.Top + 20, outer.Left + 10 + 1600, outer.Top + 20 + 1200 };
    SendMessageW(Form1->Handle(), WM_DPICHANGED, MAKEWPARAM(192, 192), reinterpret_cast<LPARAM>(&suggested));
    EXPECT_EQ(Form1->Dpi(), 192u);
    EXPECT_EQ(Outer(Form1->Handle()), (Place { suggested.left, suggested.top, 1600, 1200 }));
    EXPECT_EQ(Form1->Width(), 800);
    EXPECT_EQ(Form1->Height(), 600);
    EXPECT_EQ(FontHeight(*Form1), -22);
    const std::vector<Place> scaled = Controls(*Form1);
    ASSERT_EQ(scaled.size(), controls.size());
    for (std::size_t i = 0; i < controls.size(); ++i) {
        const Place &before = controls[i];
        const Place &after = scaled[i];
        if (i < 4) {
            // A count's label follows its text in the font of twice the height.
            EXPECT_EQ(after.Left, 2 * before.Left) << i;
            EXPECT_EQ(after.Top, 2 * before.Top) << i;
            EXPECT_EQ(after.Height, 2 * before.Height) << i;
            EXPECT_NEAR(after.Width, 2 * before.Width, before.Width / 8) << i;
        } else {
            EXPECT_EQ(after, (Place { 2 * before.Left, 2 * before.Top, 2 * before.Width, 2 * before.Height }))
                << i;
        }
    }
    ExpectChartAt(192);

    // Back at 96 DPI in the first rectangle, everything as before.
    RECT first { outer.Left, outer.Top, outer.Left + outer.Width, outer.Top + outer.Height };
    SendMessageW(Form1->Handle(), WM_DPICHANGED, MAKEWPARAM(96, 96), reinterpret_cast<LPARAM>(&first));
    EXPECT_EQ(Outer(Form1->Handle()), outer);
    EXPECT_EQ(Controls(*Form1), controls);
    EXPECT_EQ(FontHeight(*Form1), -11);
    ExpectChartAt(96);
}

} // namespace
