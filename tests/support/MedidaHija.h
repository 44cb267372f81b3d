#pragma once

#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

// A suite that measures the window under settings it cannot change in its own
// process (a style, a scale, a desktop) runs itself again as a child: the
// environment without the variables in `quitar`, with the pairs "NAME=value"
// of `entorno`, and reads the JSON object the child prints. Empty when the
// child fails or takes longer than the limit; what it said on standard error
// is shown then.
inline QJsonObject medirEnHijo(const QString &programa, const QStringList &argumentos,
                               const QStringList &quitar, const QStringList &entorno, int limiteMs)
{
    QProcess hijo;
    QProcessEnvironment variables = QProcessEnvironment::systemEnvironment();
    for (const QString &nombre : quitar)
        variables.remove(nombre);
    for (const QString &par : entorno)
        variables.insert(par.section(u'=', 0, 0), par.section(u'=', 1));
    hijo.setProcessEnvironment(variables);
    hijo.start(programa, argumentos);
    if (!hijo.waitForFinished(limiteMs) || hijo.exitCode() != 0) {
        // A child on a desktop of its own takes the desktop with it.
        hijo.terminate();
        hijo.waitForFinished(10000);
        qWarning("%s", hijo.readAllStandardError().constData());
        return {};
    }
    return QJsonDocument::fromJson(hijo.readAllStandardOutput()).object();
}
