/*
 * Reads and writes the workstation's JSON connection settings. load parses the file, then
 * readTarget and readDetails check each of the three sets and throw a DatabaseError built by
 * damaged at the first bad value. A caller therefore gets either whole settings or none, and
 * reading never changes the file. save turns each set back into JSON through writeTarget and
 * replaces the file in one step with QSaveFile.
 */
#include "ConnectionSettings.h"

#include "AppPaths.h"
#include "db/DatabaseError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

namespace corvalis {

namespace {

// The parser's own line, in English, is for the log (the detail), never for
// the clerk.
DatabaseError damaged(const QString &file, const QString &why, const QString &detail = {})
{
    return DatabaseError(QStringLiteral("O arquivo de configuração da conexão %1 está danificado: %2. "
                                        "Corrija ou apague o arquivo; nada foi alterado.")
                             .arg(file, why),
                         DatabaseError::Kind::Configuration, detail);
}

ConnectionSettings::Details readDetails(const QJsonObject &object, const QString &key, const QString &file)
{
    ConnectionSettings::Details details;
    // A missing or non-object set gives an empty object, so both details keep their defaults.
    const QJsonObject set = object.value(key).toObject();
    const QJsonValue version = set.value(u"versao_firebird");
    if (!version.isUndefined()) {
        const double value = version.toDouble(-1);
        if (!version.isDouble() || value < 1 || value > 3 || value != int(value))
            throw damaged(file, QStringLiteral("\"%1.versao_firebird\" deve ser 1, 2 ou 3").arg(key));
        details.firebirdVersion = int(value);
    }
    const QJsonValue charset = set.value(u"charset");
    if (!charset.isUndefined()) {
        if (!charset.isString() || charset.toString().trimmed().isEmpty())
            throw damaged(file, QStringLiteral("\"%1.charset\" deve ser um texto").arg(key));
        details.charset = charset.toString().trimmed();
    }
    return details;
}

DatabaseTarget readTarget(const QJsonObject &object, const QString &key, const QString &file,
                          const DatabaseTarget &fallback)
{
    // An absent set keeps the whole fallback, which for cih is the target that defaults() leaves
    // untouched.
    if (!object.contains(key))
        return fallback;
    if (!object.value(key).isObject())
        throw damaged(file, QStringLiteral("\"%1\" deve ser um objeto").arg(key));
    const QJsonObject set = object.value(key).toObject();

    DatabaseTarget target;
    const QJsonValue path = set.value(u"arquivo");
    // arquivo is the one member a present set must have.
    if (!path.isString() || path.toString().trimmed().isEmpty())
        throw damaged(file, QStringLiteral("\"%1.arquivo\" não foi informado").arg(key));
    target.path = path.toString().trimmed();

    const QJsonValue host = set.value(u"servidor");
    if (!host.isUndefined() && !host.isString())
        throw damaged(file, QStringLiteral("\"%1.servidor\" deve ser um texto").arg(key));
    // An absent servidor gives empty text from toString.
    target.host = host.toString().trimmed();

    const QJsonValue port = set.value(u"porta");
    if (!port.isUndefined()) {
        const double value = port.toDouble(-1);
        // Uses the same integer test as the version: 3050 passes, while 0, 70000 and 3050.5 do
        // not.
        if (!port.isDouble() || value < 1 || value > 65535 || value != int(value))
            throw damaged(file, QStringLiteral("\"%1.porta\" deve ser um número de 1 a 65535").arg(key));
        target.port = int(value);
    }

    const QJsonValue user = set.value(u"usuario");
    // Without usuario, the target keeps its own default user.
    if (!user.isUndefined()) {
        if (!user.isString() || user.toString().trimmed().isEmpty())
            throw damaged(file, QStringLiteral("\"%1.usuario\" deve ser um texto").arg(key));
        target.user = user.toString().trimmed();
    }
    // Any senha member fails the file, even an empty one.
    if (set.contains(u"senha"))
        throw damaged(file, QStringLiteral("senhas não são guardadas neste arquivo (\"%1.senha\")").arg(key));
    if (target.isEmbedded() && QFileInfo(target.path).isRelative())
        target.path = QFileInfo(QFileInfo(file).dir(), target.path).absoluteFilePath();
    return target;
}

QJsonObject writeTarget(const DatabaseTarget &target, const ConnectionSettings::Details &details)
{
    QJsonObject set;
    set.insert(u"arquivo", target.path);
    // Embedded targets get no servidor or porta, in keeping with the rule that a set without
    // servidor is an embedded file.
    if (!target.isEmbedded()) {
        set.insert(u"servidor", target.host);
        set.insert(u"porta", target.port);
    }
    set.insert(u"usuario", target.user);
    set.insert(u"versao_firebird", details.firebirdVersion);
    set.insert(u"charset", details.charset);
    return set;
}

} // namespace

ConnectionSettings ConnectionSettings::defaults()
{
    ConnectionSettings settings;
    settings.main.path = AppPaths::defaultMainDatabase();
    settings.sus.path = AppPaths::defaultSusDatabase();
    return settings;
}

ConnectionSettings ConnectionSettings::load(const QString &file)
{
    QFile in(file);
    if (!in.exists())
        return defaults();
    if (!in.open(QIODevice::ReadOnly))
        throw damaged(file, QStringLiteral("o arquivo não pode ser lido"));

    QJsonParseError error {};
    const QJsonDocument document = QJsonDocument::fromJson(in.readAll(), &error);
    if (error.error != QJsonParseError::NoError)
        throw damaged(file, QStringLiteral("o texto não está no formato JSON (posição %1)").arg(error.offset),
                      error.errorString());
    if (!document.isObject())
        throw damaged(file, QStringLiteral("o conteúdo não é um objeto JSON"));

    const QJsonObject root = document.object();
    // The defaults supply the main and SUS paths for any set the file leaves out.
    const ConnectionSettings fallback = defaults();
    ConnectionSettings settings;
    settings.main = readTarget(root, QStringLiteral("principal"), file, fallback.main);
    settings.sus = readTarget(root, QStringLiteral("sus"), file, fallback.sus);
    settings.cih = readTarget(root, QStringLiteral("cih"), file, fallback.cih);
    // Details are read after all three targets, each from the same set key.
    settings.mainDetails = readDetails(root, QStringLiteral("principal"), file);
    settings.susDetails = readDetails(root, QStringLiteral("sus"), file);
    settings.cihDetails = readDetails(root, QStringLiteral("cih"), file);
    // An absent arquivo_aliases leaves aliasFile empty.
    const QJsonValue aliases = root.value(u"arquivo_aliases");
    if (!aliases.isUndefined()) {
        if (!aliases.isString())
            throw damaged(file, QStringLiteral("\"arquivo_aliases\" deve ser um texto"));
        settings.aliasFile = aliases.toString().trimmed();
    }
    return settings;
}

void ConnectionSettings::save(const QString &file) const
{
    // The folder is made first, and a failure here shows up as the open failing below.
    QDir().mkpath(QFileInfo(file).absolutePath());
    QJsonObject root;
    root.insert(u"principal", writeTarget(main, mainDetails));
    root.insert(u"sus", writeTarget(sus, susDetails));
    // cih and an empty aliasFile are left out, so a workstation without them writes only principal
    // and sus.
    if (cih.isValid())
        root.insert(u"cih", writeTarget(cih, cihDetails));
    if (!aliasFile.isEmpty())
        root.insert(u"arquivo_aliases", aliasFile);
    QSaveFile out(file);
    // QSaveFile writes to a temporary file, and commit replaces the target only on success. So a
    // failed open, write or commit leaves the old file in place.
    if (!out.open(QIODevice::WriteOnly) || out.write(QJsonDocument(root).toJson(QJsonDocument::Indented)) < 0
        || !out.commit()) {
        throw DatabaseError(QStringLiteral("Não foi possível gravar %1.").arg(file),
                            DatabaseError::Kind::Configuration);
    }
}

} // namespace corvalis
