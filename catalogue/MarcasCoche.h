#pragma once

#include <QStringList>

// The car makes that the window's make box offers after "Todas", in the box's
// order: alphabetical but for "Mercedes", which stands before "Mazda". The
// catalogue's application texts name makes of this list (and "VW", "Cadillac").
inline const QStringList MarcasCoche = {
    QStringLiteral("Alfa Romeo"), QStringLiteral("Audi"), QStringLiteral("BMW"),
    QStringLiteral("Chevrolet"), QStringLiteral("Chrysler"), QStringLiteral("Citroen"),
    QStringLiteral("Dacia"), QStringLiteral("Daewoo"), QStringLiteral("Fiat"),
    QStringLiteral("Ford"), QStringLiteral("Honda"), QStringLiteral("Hyundai"),
    QStringLiteral("Isuzu"), QStringLiteral("Jaguar"), QStringLiteral("Jeep"),
    QStringLiteral("Kia"), QStringLiteral("Lada"), QStringLiteral("Lancia"),
    QStringLiteral("Mercedes"), QStringLiteral("Mazda"), QStringLiteral("Mini"),
    QStringLiteral("Mitsubishi"), QStringLiteral("Nissan"), QStringLiteral("Opel"),
    QStringLiteral("Peugeot"), QStringLiteral("Porsche"), QStringLiteral("Renault"),
    QStringLiteral("Rover"), QStringLiteral("Saab"), QStringLiteral("Seat"),
    QStringLiteral("Skoda"), QStringLiteral("Smart"), QStringLiteral("Ssangyong"),
    QStringLiteral("Subaru"), QStringLiteral("Suzuki"), QStringLiteral("Tata"),
    QStringLiteral("Toyota"), QStringLiteral("Vauxhall"), QStringLiteral("Volkswagen"),
    QStringLiteral("Volvo"),
};

// The make as the catalogue's application texts may write it, given the make
// box's text in capitals: the box offers "Volkswagen" where the catalogue
// writes "VW", and either finds the other's pumps. Any other text stands
// for itself.
[[nodiscard]] inline QStringList NombresEnCatalogo(const QString &marcaMayusculas)
{
    static const QStringList volkswagen = {QStringLiteral("VOLKSWAGEN"), QStringLiteral("VW")};
    if (volkswagen.contains(marcaMayusculas))
        return volkswagen;
    return {marcaMayusculas};
}
