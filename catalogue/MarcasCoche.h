#pragma once

#include <QSet>
#include <QString>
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

// Car makers that the cross-reference table or the applications name and
// the design's list leaves out; the make box offers them too.
inline const QStringList OtrasMarcasCoche = {
    QStringLiteral("Cadillac"),
    QStringLiteral("Dodge"),
    QStringLiteral("General Motors"),
};

// What the make box offers after "Todas": the design's makes, in their
// order, with the others each at its alphabetical place.
[[nodiscard]] QStringList MarcasDeLaCaja();

// The car make of the box a brand of the cross-reference table is (its vans
// included: "OPEL VAN" is Opel; "VW" Volkswagen), whatever its case, or the
// empty text for a maker of pumps or parts (DOLZ, AIRTEX, SKF...).
[[nodiscard]] QString MarcaCocheDe(const QString &marca);

// The codes for which the cross-reference table gives a part number of the
// car maker the text names, as MarcaCocheDe reads it; none for a parts
// maker or any other text. A car maker's own part number for a pump says
// that the pump fits its cars.
[[nodiscard]] QSet<QString> CodigosDeMarcaCoche(const QString &marca);
