#pragma once
// Message dialogs and the platform calls everything else needs first. Every dialog goes through the message
// presenter of compute/PlatformSeams.h, so that a replaced presenter sees each request and no window opens.
//
// Flags follow the classic message-box convention: bits 0x00F choose the buttons, 0x0F0 the icon and 0xF00 the
// default button. Under the native style "Windows" a message dialog is a task dialog whose buttons, default
// and icon come from a fixed table of the flag values the program uses; under every other style it is the
// standard message box with the flags decoded bit by bit.
#include "compute/PlatformSeams.h"
#include <QString>
#include <QUrl>
#include <QVector>
#include <functional>

class QDialog;
class QMessageBox;
class QWidget;

// Result codes beyond those of PlatformSeams.h, for the rarer button sets of the standard box.
constexpr int mrAbort = 3;
constexpr int mrRetry = 4;
constexpr int mrIgnore = 5;
constexpr int mrTryAgain = 10;
constexpr int mrContinue = 11;

// Message-box flags.
constexpr int MB_OK = 0x00;
constexpr int MB_OKCANCEL = 0x01;
constexpr int MB_ABORTRETRYIGNORE = 0x02;
constexpr int MB_YESNOCANCEL = 0x03;
constexpr int MB_YESNO = 0x04;
constexpr int MB_RETRYCANCEL = 0x05;
constexpr int MB_CANCELTRYCONTINUE = 0x06;
constexpr int MB_ICONERROR = 0x10;
constexpr int MB_ICONQUESTION = 0x20;
constexpr int MB_ICONWARNING = 0x30;
constexpr int MB_ICONINFORMATION = 0x40;
constexpr int MB_DEFBUTTON2 = 0x100;
constexpr int MB_DEFBUTTON3 = 0x200;
constexpr int MB_DEFBUTTON4 = 0x300;

enum class TDialogIcon { diNone, diInformation, diWarning, diError, diQuestion };

// Buttons (as result codes, in order), default button and icon of one dialog.
struct TDialogButtons {
    QVector<int> buttons;
    int defaultButton = mrOk;
    TDialogIcon icon = TDialogIcon::diNone;
    bool operator==(const TDialogButtons&) const = default;
};

// The task dialog's table: the whole flags value picks buttons, default and icon.
TDialogButtons TaskDialogButtons(int flags);
// The standard message box: buttons, icon and default decoded from the flag bits.
TDialogButtons StandardBoxButtons(int flags);
// The presentation a message dialog gets under the native style (true) or any other style (false).
TDialogButtons MessageDialogButtons(int flags, bool nativeStyle);

// Everything a presenter needs to build the window of one request.
struct TMessageDialogLayout {
    bool taskDialog = false; // heading line above the body (task dialog) or text alone (standard box)
    bool richText = false;   // body holds links
    QString windowTitle;
    QString heading;
    QString body;            // line breaks as '\n' (plain) or "<br>" (rich text)
    TDialogButtons buttons;
};
TMessageDialogLayout MessageDialogLayout(const TMessageRequest& request, bool nativeStyle,
                                         const QString& applicationTitle);

// The program's title, shown as the caption of error boxes and task dialogs.
QString ApplicationTitle();
// True while the native style is the application's style.
bool NativeStyleActive();

// The dialogs. Each returns the result code of the button pressed, mrNone when no dialog ran.
int ShowMessageDialog(QObject* owner, const QString& text, const QString& caption, int flags);
int ShowLinkDialog(QObject* owner, const QString& text, const QString& caption,
                   std::function<void(const QString& link)> handler);
// The standard error box: caption = the application title, error icon, OK.
int ShowErrorBox(const QString& text, QObject* owner = nullptr);
// A link to address, in the form the link dialog shows as clickable text.
QString LinkText(const QString& address);

// Opens the product's download page in the default browser; a failure is not reported.
void OpenDownloadPage();
// Window ghosting is a feature of another platform; nothing to switch off here.
void DisableWindowGhosting();

// Installs the real presenter (message boxes and task dialogs), the real save-file dialog, URL opener and
// clipboard as the defaults behind the seams. Call once after the QApplication exists.
void InstallPlatformServices();

// The pieces of the real presenter, for inspection without showing anything.
int DefaultMessagePresenter(const TMessageRequest& request);
// A message box for the layout; the caller owns it and may exec() it. Buttons carry their result code in the
// property "resultCode".
QMessageBox* BuildMessageBox(const TMessageDialogLayout& layout, QWidget* parent);
// The link dialog: heading, rich-text body whose links call handler, one Close button, error icon. The body
// label is named "lblLinkText".
QDialog* BuildLinkDialog(const TMessageDialogLayout& layout, std::function<void(const QString&)> handler,
                         QWidget* parent);
// What the URL opener hands to the desktop: web addresses as they are, file paths as local-file URLs.
QUrl UrlForOpening(const QString& urlOrPath);
