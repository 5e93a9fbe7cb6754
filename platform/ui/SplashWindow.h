#pragma once

#include <QPixmap>
#include <QTimer>
#include <QWidget>

class QEvent;

// The picture every program shows for a few seconds while it starts. There is never more than one
// splash window. It goes when its time is up, at the first key or mouse-button press anywhere in
// the program (that press is taken and goes no further), or when the program hides it.
class CSplashWindow : public QWidget {
public:
    static constexpr int DefaultDisplayTime = 4000;

    // Allows or forbids the splash window; clear until a program enables it.
    static void EnableSplashScreen(bool enable);
    static bool IsEnabled();

    // Shows the picture centred over the parent (over the screen while the parent is missing,
    // hidden or minimized) for displayTime milliseconds. Nothing happens when the splash window is
    // not enabled, one is already shown, or the picture is empty.
    static void ShowSplashScreen(QWidget* parent, const QPixmap& picture,
                                 int displayTime = DefaultDisplayTime);

    // To be called for every event before its receiver: true when the splash window took it.
    static bool PreTranslateAppMessage(QEvent* event);

    // Removes the splash window, and repaints the main window so the area under it is redrawn.
    static void HideSplashScreen();

    static CSplashWindow* Current();

    ~CSplashWindow() override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    CSplashWindow(QWidget* owner, const QPixmap& picture);
    void CentreOverOwner(QWidget* owner);

    QPixmap picture_;
    QTimer timer_;
};
