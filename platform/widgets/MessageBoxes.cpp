#include "platform/widgets/MessageBoxes.h"

#include "platform/Exceptions.h"

#include <QApplication>
#include <QClipboard>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTextBoundaryFinder>
#include <QWindow>

namespace platform {

namespace {

// Room the window manager's title bar takes beside the title: the frame's
// buttons and the window's icon. A guess: workaround W7 in docs/workarounds.md.
constexpr int TitleBarButtons = 150;

// Marks where the box's label may break a run of text that has no break in
// it: workaround W6 in docs/workarounds.md.
constexpr char16_t BreakMark = u'\u200B'; // zero-width space

// The text with a break mark between the characters of every run wider
// than the given width (a long pasted reference): the label breaks lines
// only where the text allows it, and would otherwise cut such a run.
QString breakableText(const QString &text, const QFontMetrics &metrics, int widest)
{
    QString result;
    QTextBoundaryFinder breaks(QTextBoundaryFinder::Line, text);
    qsizetype start = 0;
    for (qsizetype end = breaks.toNextBoundary(); end != -1; end = breaks.toNextBoundary()) {
        const QString run = text.mid(start, end - start);
        if (metrics.horizontalAdvance(run) <= widest) {
            result += run;
        } else {
            QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, run);
            qsizetype from = 0;
            for (qsizetype to = characters.toNextBoundary(); to != -1; to = characters.toNextBoundary()) {
                if (from > 0)
                    result += BreakMark;
                result += QStringView(run).mid(from, to - from);
                from = to;
            }
        }
        start = end;
    }
    return result;
}

// A message box wide enough for its title as well as its text, and placed
// on the screen with its title bar. The toolkit sizes a box for its text alone, so
// the window manager shortens a long title over a short message, and places
// a wide box for a text with no break in it (a long pasted reference) with
// its title bar above the screen and the text cut.
class Box : public QMessageBox
{
public:
    using QMessageBox::QMessageBox;

protected:
    void showEvent(QShowEvent *event) override
    {
        if (!m_textBreakable) {
            m_textBreakable = true;
            // The toolkit's own width for a box's text, guessed: workaround
            // W14 in docs/workarounds.md.
            const int widest = qMin(screen()->availableGeometry().width() / 2, 500);
            setText(breakableText(text(), QFontMetrics(font()), widest));
        }
        QMessageBox::showEvent(event); // sizes the box for its text
        fitTitleAndScreen(true);
    }

    void keyPressEvent(QKeyEvent *event) override
    {
        QMessageBox::keyPressEvent(event);
        // The copied box holds the message as given, without break marks.
        if (event->matches(QKeySequence::Copy)) {
            QClipboard *clipboard = QGuiApplication::clipboard();
            if (const QString copied = clipboard->text(); copied.contains(BreakMark))
                clipboard->setText(QString(copied).remove(BreakMark));
        }
    }

    bool event(QEvent *event) override
    {
        // The toolkit sizes the box again whenever its layout asks.
        const bool handled = QMessageBox::event(event);
        if (event->type() == QEvent::LayoutRequest && isVisible())
            fitTitleAndScreen(false);
        // Placed before the window manager framed it, the box may still have
        // been put elsewhere: once framed, it is put back on the screen if
        // need be, until it has first been seen whole there.
        if ((event->type() == QEvent::Move || event->type() == QEvent::WindowActivate) && isVisible()
            && !m_seenOnScreen && windowHandle() != nullptr && !windowHandle()->frameMargins().isNull()) {
            if (screen()->availableGeometry().contains(frameGeometry()))
                m_seenOnScreen = true;
            else
                fitTitleAndScreen(true);
        }
        return handled;
    }

private:
    void fitTitleAndScreen(bool andPlace)
    {
        const QRect screenArea = screen()->availableGeometry();
        // The box's own frame once known; before, that of the window it
        // belongs to, or a guess: workaround W13 in docs/workarounds.md.
        QMargins frame(4, 30, 4, 4);
        if (windowHandle() != nullptr && !windowHandle()->frameMargins().isNull())
            frame = windowHandle()->frameMargins();
        else if (const QWidget *owner = parentWidget(); owner != nullptr && owner->window()->windowHandle() != nullptr) {
            const QMargins known = owner->window()->windowHandle()->frameMargins();
            if (!known.isNull())
                frame = known;
        }
        QFont titleFont = QApplication::font();
        titleFont.setBold(true);
        const int titleWidth = QFontMetrics(titleFont).horizontalAdvance(windowTitle()) + TitleBarButtons;
        const int widest = screenArea.width() - frame.left() - frame.right();
        const int tallest = screenArea.height() - frame.top() - frame.bottom();
        // Sized after the layout, laid out first with the box's own font: a
        // size read from a box whose label has not laid its text out yet is
        // that of a box without text or buttons.
        ensurePolished();
        QSize least = minimumSizeHint();
        if (layout() != nullptr) {
            layout()->activate();
            least = least.expandedTo(layout()->totalMinimumSize());
        }
        int w = qMin(qMax(qMax(width(), least.width()), titleWidth), widest);
        // A wrapped text too tall for the screen gets a wider box, up to the
        // screen's width.
        if (layout() != nullptr && layout()->hasHeightForWidth() && layout()->totalHeightForWidth(w) > tallest) {
            int fits = widest;
            for (int tooNarrow = w; fits - tooNarrow > 1;) {
                const int middle = (tooNarrow + fits) / 2;
                (layout()->totalHeightForWidth(middle) > tallest ? tooNarrow : fits) = middle;
            }
            w = fits;
        }
        int h = qMax(height(), least.height());
        if (layout() != nullptr && layout()->hasHeightForWidth())
            h = qMax(layout()->totalHeightForWidth(w), least.height());
        h = qMin(h, tallest);
        if (w != width() || h != height())
            setFixedSize(w, h);
        if (!andPlace)
            return;

        // Centred on its window or the screen, and wholly on the screen, frame included.
        const QRect over = parentWidget() != nullptr ? parentWidget()->window()->frameGeometry() : screenArea;
        QRect place(QPoint(), QSize(w, h));
        place.moveCenter(over.center());
        place.moveLeft(qBound(screenArea.left() + frame.left(), place.left(),
                              screenArea.right() - frame.right() - w + 1));
        place.moveTop(qBound(screenArea.top() + frame.top(), place.top(),
                             screenArea.bottom() - frame.bottom() - h + 1));
        if (place.topLeft() != pos())
            move(place.topLeft());
    }

    bool m_seenOnScreen = false;
    bool m_textBreakable = false;
};

// Every box: the application's title, the text as plain text, modal for the
// whole application.
void prepareBox(QMessageBox &box)
{
    box.setWindowTitle(ApplicationTitle());
    box.setTextFormat(Qt::PlainText);
    box.setWindowModality(Qt::ApplicationModal);
}

// One OK button, captioned by the toolkit in the program's language unless
// the box gives its own caption.
void showBox(QMessageBox::Icon icon, const QString &text, QWidget *parent, const QString &okCaption = {})
{
    Box box(icon, QString(), text, QMessageBox::Ok, parent);
    prepareBox(box);
    if (!okCaption.isEmpty())
        box.button(QMessageBox::Ok)->setText(okCaption);
    box.exec();
}

// The error's message, with the full stop the box adds when it is missing.
QString ErrorBoxText(const std::exception &error)
{
    const auto *own = dynamic_cast<const Exception *>(&error);
    QString text = own ? own->message() : QString::fromUtf8(error.what());
    if (!text.endsWith(u'.'))
        text += u'.';
    return text;
}

} // namespace

QString ApplicationTitle()
{
    return QCoreApplication::applicationName();
}

void ShowMessage(const QString &text, QWidget *parent)
{
    // The simple message box is the program's own, with its own "OK"; the
    // error box is the system's, in the system's language.
    showBox(QMessageBox::NoIcon, text, parent, QStringLiteral("OK"));
}

void ShowException(const std::exception &error, QWidget *parent)
{
    showBox(QMessageBox::Critical, ErrorBoxText(error), parent);
}

bool AskToProceed(const QString &text, const QString &proceed, const QString &back, QWidget *parent)
{
    Box box(QMessageBox::Question, QString(), text, QMessageBox::NoButton, parent);
    prepareBox(box);
    QPushButton *proceedButton = box.addButton(proceed, QMessageBox::AcceptRole);
    QPushButton *backButton = box.addButton(back, QMessageBox::RejectRole);
    box.setDefaultButton(backButton);
    box.setEscapeButton(backButton);
    box.exec();
    return box.clickedButton() == proceedButton;
}

} // namespace platform
