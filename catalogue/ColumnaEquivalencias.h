#pragma once

#include <QString>

#include <algorithm>
#include <cstddef>
#include <vector>

// A column of the cross-reference table: as many cells as the catalogue in
// use has rows, the built-in catalogue's count until a fill says otherwise.
// It reads and writes as the fixed array it stands for, as fast: a vector,
// whose cells are reached without a check for a shared copy.
template<std::size_t FilasIniciales>
class ColumnaEquivalencias
{
public:
    ColumnaEquivalencias() : m_celdas(FilasIniciales) {}

    // Checked: a scan still sized by the built-in count fails, never reads
    // past a smaller catalogue's rows.
    [[nodiscard]] QString &operator[](std::size_t fila) { return m_celdas.at(fila); }
    [[nodiscard]] const QString &operator[](std::size_t fila) const { return m_celdas.at(fila); }
    [[nodiscard]] std::size_t size() const { return m_celdas.size(); }
    void fill(const QString &texto) { std::fill(m_celdas.begin(), m_celdas.end(), texto); }
    // Cells kept, new ones empty.
    void resize(std::size_t filas) { m_celdas.resize(filas); }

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
    std::vector<QString> m_celdas;
};
