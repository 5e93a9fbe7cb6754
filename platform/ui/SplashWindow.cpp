/*
 * Shows a start-up picture in a frameless window centred over its owner or the primary screen. At
 * most one exists at a time, and current points to it. It goes away when its single-shot timer
 * fires or when PreTranslateAppMessage sees a key press or a mouse click. HideSplashScreen clears
 * current before it hides the window and schedules its deletion, and the destructor clears it too,
 * so current never points at a window that has been destroyed.
 */
#include "SplashWindow.h"

#include "Application.h"

#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScreen>

namespace {
// Off until EnableSplashScreen turns it on; while off, ShowSplashScreen does nothing.
bool splashEnabled = false;
CSplashWindow* current = nullptr;
} // namespace

void CSplashWindow::EnableSplashScreen(bool enable) {
    splashEnabled = enable;
}

bool CSplashWindow::IsEnabled() {
    return splashEnabled;
}

CSplashWindow* CSplashWindow::Current() {
    return current;
}

void CSplashWindow::ShowSplashScreen(QWidget* parent, const QPixmap& picture, int displayTime) {
    // A second request while one splash is showing is ignored, as is an empty picture.
    if (!splashEnabled || current != nullptr || picture.isNull()) {
        return;
    }
    // Qt owns the window (it deletes itself when hidden); showing it may run events, among them a
    // key press that hides it again, so it is reached through a guarded pointer.
    const QPointer<CSplashWindow> splash = new CSplashWindow(parent, picture);
    current = splash;
    // Both checks are needed: HideSplashScreen clears current at once but deletes the window only
    // later.
    const auto stillShown = [&splash] { return splash != nullptr && current == splash; };
    splash->show();
    if (stillShown()) {
        // repaint paints at once instead of waiting for the event loop.
        splash->repaint();
    }
    // The display time counts from the moment the picture is on the screen.
    if (stillShown()) {
        splash->timer_.start(displayTime);
    }
}

CSplashWindow::CSplashWindow(QWidget* owner, const QPixmap& picture)
    : QWidget(owner, Qt::SplashScreen | Qt::FramelessWindowHint), picture_(picture) {
    setAttribute(Qt::WA_DeleteOnClose);
    // paintEvent covers every pixel with the picture, so Qt can skip erasing the background.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // The picture's size divided by its device pixel ratio, so a high-DPI picture is not shown at
    // twice its size.
    setFixedSize(picture_.deviceIndependentSize().toSize());
    CentreOverOwner(owner);
    timer_.setSingleShot(true);
    // The timeout goes through the static hide, which also clears current.
    connect(&timer_, &QTimer::timeout, this, [] { HideSplashScreen(); });
}

CSplashWindow::~CSplashWindow() {
    // Covers destruction by any other path, such as the owner deleting it.
    if (current == this) {
        current = nullptr;
    }
}

void CSplashWindow::CentreOverOwner(QWidget* owner) {
    QRect area;
    // A hidden or minimised owner gives no useful area, so the primary screen's available area is
    // used.
    if (owner != nullptr && owner->isVisible() && !owner->isMinimized()) {
        area = owner->frameGeometry();
    } else if (QScreen* screen = QGuiApplication::primaryScreen()) {
        area = screen->availableGeometry();
    }
    // For an area of 1000 by 800 at the origin, the centre is (499, 399), and a 400 by 300 picture
    // gets its corner at (299, 249).
    move(area.center() - QPoint(width() / 2, height() / 2));
}

void CSplashWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawPixmap(0, 0, picture_);
}

// True consumes the event; nothing is consumed while no splash is shown.
bool CSplashWindow::PreTranslateAppMessage(QEvent* event) {
    if (current == nullptr) {
        return false;
    }
    switch (event->type()) {
    case QEvent::ShortcutOverride:
        // Accepted, so that no shortcut fires; the key press that follows removes the picture.
        event->accept();
        return true;
    case QEvent::KeyPress:
        HideSplashScreen();
        return true;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::NonClientAreaMouseButtonDblClick: {
        const auto button = static_cast<QMouseEvent*>(event)->button();
        // Other mouse buttons pass through and leave the picture in place.
        if (button == Qt::LeftButton || button == Qt::RightButton || button == Qt::MiddleButton) {
            HideSplashScreen();
            return true;
        }
        return false;
    }
    default:
        return false;
    }
}

void CSplashWindow::HideSplashScreen() {
    if (current != nullptr) {
        CSplashWindow* splash = current;
        // Cleared first, so calls made while hiding, and stillShown, already see no splash.
        current = nullptr;
        splash->timer_.stop();
        splash->hide();
        splash->deleteLater();
    }
    // The area the splash covered is redrawn at once; this runs even when no splash was showing.
    if (Application* app = Application::Instance(); app != nullptr && app->MainWindow() != nullptr) {
        app->MainWindow()->repaint();
    }
}
