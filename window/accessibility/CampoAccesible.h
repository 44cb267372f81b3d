#pragma once

#include <QAccessibleWidget>

class QLineEdit;

// What a screen reader gets from the program's edit fields, the combo
// boxes' text included, in place of Qt 6.4's own. That one spins forever
// when a reader asks for the word at the end of a field's text (its
// QTextBoundaryFinder loop in QAccessibleTextInterface::textAtOffset never
// reaches the end), freezing the window; and it reports every text-attribute
// run as empty, so readers cut the text there and drop its last characters.
// Here words, sentences and characters come from plain rules over the text,
// every offset answers at once, and one run covers the whole text.
// Workaround W3 in docs/workarounds.md.
class CampoAccesible : public QAccessibleWidget,
                       public QAccessibleTextInterface,
                       public QAccessibleEditableTextInterface
{
public:
    explicit CampoAccesible(QLineEdit *campo);

    // Makes every edit field of the program answer through this class.
    static void instalar();

    void *interface_cast(QAccessible::InterfaceType tipo) override;
    [[nodiscard]] QAccessible::State state() const override;
    [[nodiscard]] QString text(QAccessible::Text tipo) const override;
    [[nodiscard]] QList<QPair<QAccessibleInterface *, QAccessible::Relation>>
    relations(QAccessible::Relation relacion) const override;

    void selection(int indice, int *inicio, int *fin) const override;
    [[nodiscard]] int selectionCount() const override;
    void addSelection(int inicio, int fin) override;
    void removeSelection(int indice) override;
    void setSelection(int indice, int inicio, int fin) override;
    [[nodiscard]] int cursorPosition() const override;
    void setCursorPosition(int posicion) override;
    [[nodiscard]] QString text(int inicio, int fin) const override;
    [[nodiscard]] QString textBeforeOffset(int posicion, QAccessible::TextBoundaryType limite, int *inicio,
                                           int *fin) const override;
    [[nodiscard]] QString textAfterOffset(int posicion, QAccessible::TextBoundaryType limite, int *inicio,
                                          int *fin) const override;
    [[nodiscard]] QString textAtOffset(int posicion, QAccessible::TextBoundaryType limite, int *inicio,
                                       int *fin) const override;
    [[nodiscard]] int characterCount() const override;
    [[nodiscard]] QRect characterRect(int posicion) const override;
    [[nodiscard]] int offsetAtPoint(const QPoint &punto) const override;
    void scrollToSubstring(int inicio, int fin) override;
    [[nodiscard]] QString attributes(int posicion, int *inicio, int *fin) const override;

    void deleteText(int inicio, int fin) override;
    void insertText(int posicion, const QString &texto) override;
    void replaceText(int inicio, int fin, const QString &texto) override;

private:
    [[nodiscard]] QLineEdit *campo() const;
    [[nodiscard]] QString contenido() const;
    // The combo box whose text this field is, if any.
    [[nodiscard]] QAccessibleInterface *caja() const;
    // The piece of the text before (-1), at (0) or after (1) an offset.
    [[nodiscard]] QString pieza(int posicion, QAccessible::TextBoundaryType limite, int desplazamiento, int *inicio,
                                int *fin) const;
};
