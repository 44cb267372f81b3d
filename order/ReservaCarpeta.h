#pragma once

#include "platform/LockedFile.h"

#include <QString>

// The orders left behind in a journal folder, reserved to one window: while
// it holds the reservation, no other window reviews, restores or sets them
// aside. It goes with its holder: whoever takes the orders over (restoring
// them) moves it along and lets it go once their files are gone. The
// system releases it with the process, however it ends.
class ReservaCarpeta
{
public:
    ReservaCarpeta() = default;
    ReservaCarpeta(ReservaCarpeta &&) noexcept = default;
    ReservaCarpeta &operator=(ReservaCarpeta &&) noexcept = default;
    ReservaCarpeta(const ReservaCarpeta &) = delete;
    ReservaCarpeta &operator=(const ReservaCarpeta &) = delete;

    // False when another window holds it. Where the folder cannot be locked
    // at all, true without a reservation: the orders are offered all the same.
    [[nodiscard]] bool tomar(const QString &carpeta);
    [[nodiscard]] bool tomada() const { return m_bloqueo.isOpen(); }
    void soltar() { m_bloqueo.close(); }

private:
    platform::LockedFile m_bloqueo;
};
