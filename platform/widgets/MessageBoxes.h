#pragma once

#include <QString>

#include <exception>
#include <utility>

class QWidget;

namespace platform {

// The application's title: captions every message and error box.
// By default the executable's name without extension.
[[nodiscard]] QString ApplicationTitle();

// The simple message box: modal, no icon, one OK button, the text as plain text.
void ShowMessage(const QString &text, QWidget *parent = nullptr);

// The application's error box for an error that ended a handler: stop icon,
// one OK button, the error's message with a full stop added when missing.
void ShowException(const std::exception &error, QWidget *parent = nullptr);

// A question box: question icon, the application's title, two buttons with
// the given captions. The second (going back) is the default and answers
// Escape. True when the user chose to proceed.
[[nodiscard]] bool AskToProceed(const QString &text, const QString &proceed, const QString &back,
                                QWidget *parent = nullptr);

// Runs one event handler: an error ends that handler only and is reported
// in the error box, so the operation that caused the event goes on.
// Returns false when an error was reported.
template<typename Handler>
bool RunHandler(Handler &&handler, QWidget *parent = nullptr) noexcept
{
    try {
        std::forward<Handler>(handler)();
        return true;
    } catch (const std::exception &error) {
        ShowException(error, parent);
        return false;
    }
}

} // namespace platform
