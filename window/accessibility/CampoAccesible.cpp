#include "window/accessibility/CampoAccesible.h"

#include "window/accessibility/FabricaAccesible.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QLineEdit>

namespace {

using Tramo = std::pair<int, int>; // [start, end) of a piece of the text

enum class Clase { Palabra, Espacio, Otro };

Clase claseEn(const QString &texto, qsizetype i)
{
    const QChar c = texto.at(i);
    if (c.isLetterOrNumber() || c.isMark() || c.isSurrogate() || c == u'_')
        return Clase::Palabra;
    if (c.isSpace())
        return Clase::Espacio;
    // A point or a comma between digits is part of the figure: 12.28, 168262,35.
    if ((c == u'.' || c == u',') && i > 0 && i + 1 < texto.size() && texto.at(i - 1).isDigit()
        && texto.at(i + 1).isDigit())
        return Clase::Palabra;
    return Clase::Otro;
}

// The text cut into contiguous pieces: characters (a surrogate pair is one),
// words, runs of blanks and single signs, sentences, or the one line.
QList<Tramo> tramos(const QString &texto, QAccessible::TextBoundaryType limite)
{
    QList<Tramo> piezas;
    const qsizetype n = texto.size();
    qsizetype inicio = 0;
    while (inicio < n) {
        qsizetype fin = inicio + 1;
        switch (limite) {
        case QAccessible::CharBoundary:
            if (texto.at(inicio).isHighSurrogate() && fin < n && texto.at(fin).isLowSurrogate())
                ++fin;
            break;
        case QAccessible::WordBoundary: {
            const Clase clase = claseEn(texto, inicio);
            if (clase != Clase::Otro) {
                while (fin < n && claseEn(texto, fin) == clase)
                    ++fin;
            }
            break;
        }
        case QAccessible::SentenceBoundary:
            // Up to a full stop, question or exclamation mark and the blanks after it.
            while (fin < n && !(QStringView(u".!?").contains(texto.at(fin - 1)) && texto.at(fin).isSpace()))
                ++fin;
            while (fin < n && texto.at(fin).isSpace())
                ++fin;
            break;
        default: // a field holds one line
            fin = n;
            break;
        }
        piezas.append({int(inicio), int(fin)});
        inicio = fin;
    }
    return piezas;
}

QAccessibleInterface *fabricaCampos(const QString &clase, QObject *objeto)
{
    if (clase == u"QLineEdit") {
        if (auto *campo = qobject_cast<QLineEdit *>(objeto))
            return new CampoAccesible(campo);
    }
    return nullptr;
}

} // namespace

CampoAccesible::CampoAccesible(QLineEdit *campo)
    : QAccessibleWidget(campo, QAccessible::EditableText)
{
}

void CampoAccesible::instalar()
{
    // Factories installed later are asked first: this one before Qt's own.
    instalarFabricaAccesible<&fabricaCampos>();
}

QLineEdit *CampoAccesible::campo() const
{
    return static_cast<QLineEdit *>(widget());
}

// What the field shows; a password field would show its masks.
QString CampoAccesible::contenido() const
{
    return campo()->displayText();
}

QAccessibleInterface *CampoAccesible::caja() const
{
    auto *combo = qobject_cast<QComboBox *>(campo()->parentWidget());
    return combo != nullptr && combo->lineEdit() == campo() ? QAccessible::queryAccessibleInterface(combo) : nullptr;
}

void *CampoAccesible::interface_cast(QAccessible::InterfaceType tipo)
{
    if (tipo == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface *>(this);
    if (tipo == QAccessible::EditableTextInterface)
        return static_cast<QAccessibleEditableTextInterface *>(this);
    return QAccessibleWidget::interface_cast(tipo);
}

QAccessible::State CampoAccesible::state() const
{
    QAccessible::State estado = QAccessibleWidget::state();
    estado.readOnly = campo()->isReadOnly();
    estado.editable = !campo()->isReadOnly();
    estado.passwordEdit = campo()->echoMode() != QLineEdit::Normal;
    estado.selectableText = true;
    return estado;
}

QString CampoAccesible::text(QAccessible::Text tipo) const
{
    if (tipo == QAccessible::Value)
        return contenido();
    QString texto = QAccessibleWidget::text(tipo);
    // The text of a combo box is named as the box is, by its label.
    if (tipo == QAccessible::Name && texto.isEmpty()) {
        if (QAccessibleInterface *combo = caja()) {
            const auto etiquetas = combo->relations(QAccessible::Label);
            if (!etiquetas.isEmpty())
                texto = etiquetas.front().first->text(QAccessible::Name);
        }
    }
    if (tipo == QAccessible::Description && texto.isEmpty())
        texto = campo()->placeholderText();
    return texto;
}

QList<QPair<QAccessibleInterface *, QAccessible::Relation>>
CampoAccesible::relations(QAccessible::Relation relacion) const
{
    auto relaciones = QAccessibleWidget::relations(relacion);
    if (relaciones.isEmpty() && (relacion & QAccessible::Label)) {
        if (QAccessibleInterface *combo = caja())
            relaciones = combo->relations(QAccessible::Label);
    }
    return relaciones;
}

void CampoAccesible::selection(int indice, int *inicio, int *fin) const
{
    *inicio = *fin = 0;
    if (indice != 0 || !campo()->hasSelectedText())
        return;
    *inicio = campo()->selectionStart();
    *fin = campo()->selectionEnd();
}

int CampoAccesible::selectionCount() const
{
    return campo()->hasSelectedText() ? 1 : 0;
}

void CampoAccesible::addSelection(int inicio, int fin)
{
    setSelection(0, inicio, fin);
}

void CampoAccesible::removeSelection(int indice)
{
    if (indice == 0)
        campo()->deselect();
}

void CampoAccesible::setSelection(int indice, int inicio, int fin)
{
    if (indice == 0)
        campo()->setSelection(inicio, fin - inicio);
}

int CampoAccesible::cursorPosition() const
{
    return campo()->cursorPosition();
}

void CampoAccesible::setCursorPosition(int posicion)
{
    campo()->setCursorPosition(posicion);
}

QString CampoAccesible::text(int inicio, int fin) const
{
    return inicio > fin ? QString() : contenido().mid(inicio, fin - inicio);
}

int CampoAccesible::characterCount() const
{
    return int(contenido().size());
}

QString CampoAccesible::pieza(int posicion, QAccessible::TextBoundaryType limite, int desplazamiento, int *inicio,
                              int *fin) const
{
    const QString texto = contenido();
    if (posicion == -2) // the caret
        posicion = cursorPosition();
    *inicio = *fin = -1;
    if (posicion < 0 || posicion > texto.size())
        return {};
    *inicio = *fin = posicion;
    const QList<Tramo> piezas = tramos(texto, limite);
    qsizetype i = 0;
    while (i < piezas.size() && piezas[i].second <= posicion)
        ++i;
    // At the end of the text: the last word, sentence or line, which the
    // caret has just passed; no character is there.
    if (i == piezas.size() && limite != QAccessible::CharBoundary && i > 0)
        --i;
    i += desplazamiento;
    if (i < 0 || i >= piezas.size())
        return {};
    std::tie(*inicio, *fin) = piezas[i];
    return texto.mid(*inicio, *fin - *inicio);
}

QString CampoAccesible::textBeforeOffset(int posicion, QAccessible::TextBoundaryType limite, int *inicio,
                                         int *fin) const
{
    return pieza(posicion, limite, -1, inicio, fin);
}

QString CampoAccesible::textAfterOffset(int posicion, QAccessible::TextBoundaryType limite, int *inicio,
                                        int *fin) const
{
    return pieza(posicion, limite, 1, inicio, fin);
}

QString CampoAccesible::textAtOffset(int posicion, QAccessible::TextBoundaryType limite, int *inicio, int *fin) const
{
    return pieza(posicion, limite, 0, inicio, fin);
}

// The caret's rectangle, which the field reports centred on the caret, gives
// where the shown text stands, scrolled or not.
QRect CampoAccesible::characterRect(int posicion) const
{
    const QString texto = contenido();
    if (posicion < 0 || posicion >= texto.size())
        return {};
    const QFontMetrics medidas(campo()->font());
    const QRect cursor = campo()->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    const int x = cursor.center().x() + medidas.horizontalAdvance(texto.left(posicion))
            - medidas.horizontalAdvance(texto.left(campo()->cursorPosition()));
    const QRect rect(x, cursor.top(), medidas.horizontalAdvance(texto.mid(posicion, 1)), cursor.height());
    return rect.translated(campo()->mapToGlobal(QPoint(0, 0)));
}

int CampoAccesible::offsetAtPoint(const QPoint &punto) const
{
    return campo()->cursorPositionAt(campo()->mapFromGlobal(punto));
}

void CampoAccesible::scrollToSubstring(int inicio, int fin)
{
    campo()->setCursorPosition(fin);
    campo()->setCursorPosition(inicio);
}

// A field has one look for its whole text.
QString CampoAccesible::attributes(int posicion, int *inicio, int *fin) const
{
    const int n = characterCount();
    if (posicion == -2)
        posicion = cursorPosition();
    if (posicion < 0 || posicion > n) {
        *inicio = *fin = -1;
        return {};
    }
    *inicio = 0;
    *fin = n;
    return {};
}

// Edits go through the field as typing does: its validator and its undo.
void CampoAccesible::deleteText(int inicio, int fin)
{
    if (campo()->isReadOnly() || fin <= inicio)
        return;
    campo()->setSelection(inicio, fin - inicio);
    campo()->del();
}

void CampoAccesible::insertText(int posicion, const QString &texto)
{
    if (campo()->isReadOnly())
        return;
    campo()->setCursorPosition(posicion);
    campo()->insert(texto);
}

void CampoAccesible::replaceText(int inicio, int fin, const QString &texto)
{
    if (campo()->isReadOnly())
        return;
    if (fin > inicio)
        campo()->setSelection(inicio, fin - inicio);
    else
        campo()->setCursorPosition(inicio);
    campo()->insert(texto);
}
