#pragma once

#include <QList>
#include <QString>

#include <cstddef>

// A column of the cross-reference table: as many cells as the catalogue in
// use has rows, the built-in catalogue's count until a fill says otherwise.
// It reads and writes as the fixed array it stands for.
template<std::size_t FilasIniciales>
class ColumnaEquivalencias
{
public:
    ColumnaEquivalencias() : m_celdas(qsizetype(FilasIniciales)) {}

    [[nodiscard]] QString &operator[](std::size_t fila) { return m_celdas[qsizetype(fila)]; }
    [[nodiscard]] const QString &operator[](std::size_t fila) const { return m_celdas[qsizetype(fila)]; }
    [[nodiscard]] std::size_t size() const { return std::size_t(m_celdas.size()); }
    void fill(const QString &texto) { m_celdas.fill(texto); }
    // Cells kept, new ones empty.
    void resize(std::size_t filas) { m_celdas.resize(qsizetype(filas)); }

    [[nodiscard]] QString &front() { return m_celdas.front(); }
    [[nodiscard]] QString &back() { return m_celdas.back(); }
    [[nodiscard]] const QString &front() const { return m_celdas.front(); }
    [[nodiscard]] const QString &back() const { return m_celdas.back(); }
    [[nodiscard]] auto begin() { return m_celdas.begin(); }
    [[nodiscard]] auto end() { return m_celdas.end(); }
    [[nodiscard]] auto begin() const { return m_celdas.cbegin(); }
    [[nodiscard]] auto end() const { return m_celdas.cend(); }
    [[nodiscard]] auto cbegin() const { return m_celdas.cbegin(); }
    [[nodiscard]] auto cend() const { return m_celdas.cend(); }

private:
    QList<QString> m_celdas;
};
