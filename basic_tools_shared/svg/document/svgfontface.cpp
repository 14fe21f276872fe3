// SPDX-FileCopyrightText: 2026 basic_tools_shared contributors
//
// SPDX-License-Identifier: MIT

#include "svgtext_p.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QMutex>

using namespace COMSvgRead;
using namespace COMSvgRead::Internal;

namespace {

// The fonts of documents stay in the application's fonts for the process's
// life: their number and bytes are bounded, and a font met again (the same
// bytes) is not added again.
constexpr int MaxFontFaces = 64;
constexpr qint64 MaxFontFaceBytes = 32 * 1024 * 1024;

QString unquoted(QStringView text)
{
    text = text.trimmed();
    if (text.size() >= 2 &&
        (text.front() == QLatin1Char('"') || text.front() == QLatin1Char('\'')) &&
        text.back() == text.front())
        text = text.mid(1, text.size() - 2);
    return text.toString();
}

// The url() references of a src descriptor, in order (CSS Fonts 3, 4.3).
QStringList sourceUrls(QStringView src)
{
    QStringList urls;
    qsizetype at = 0;
    while (true) {
        const qsizetype start = src.indexOf(QLatin1String("url("), at, Qt::CaseInsensitive);
        if (start < 0)
            break;
        const qsizetype open = start + 4;
        qsizetype close = open;
        QChar quote;
        for (; close < src.size(); ++close) {
            const QChar c = src[close];
            if (!quote.isNull()) {
                if (c == quote)
                    quote = QChar();
            } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
                quote = c;
            } else if (c == QLatin1Char(')')) {
                break;
            }
        }
        urls << unquoted(src.mid(open, close - open));
        at = close + 1;
    }
    return urls;
}

// The families Qt knows the font of the bytes by, the font added once.
QStringList addFont(const QByteArray& bytes)
{
    static QMutex mutex;
    static QHash<QByteArray, QStringList> added;
    static qint64 addedBytes = 0;
    const QByteArray key = QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
    const QMutexLocker locker(&mutex);
    const auto found = added.constFind(key);
    if (found != added.constEnd())
        return found.value();
    if (added.size() >= MaxFontFaces || addedBytes + bytes.size() > MaxFontFaceBytes)
        return QStringList();
    const int id = QFontDatabase::addApplicationFontFromData(bytes);
    const QStringList families =
        id < 0 ? QStringList() : QFontDatabase::applicationFontFamilies(id);
    // A font Qt does not read is remembered too, and counts.
    added.insert(key, families);
    addedBytes += bytes.size();
    return families;
}

} // namespace

QHash<QString, QString>
Internal::loadFontFaces(const QVector<QVector<StyleDeclaration>>& faces,
                        const std::function<std::optional<QByteArray>(const QString&)>& source)
{
    QHash<QString, QString> families;
    if (faces.isEmpty() || qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr)
        return families;
    for (const QVector<StyleDeclaration>& face : faces) {
        QString family;
        QString src;
        for (const StyleDeclaration& declaration : face) {
            if (declaration.name == QLatin1String("font-family"))
                family = unquoted(declaration.value).toLower();
            else if (declaration.name == QLatin1String("src"))
                src = declaration.value;
        }
        if (family.isEmpty() || families.contains(family))
            continue;
        // The first source that gives a font Qt reads.
        const QStringList urls = sourceUrls(src);
        for (const QString& url : urls) {
            const std::optional<QByteArray> bytes = source(url);
            const QStringList known = bytes ? addFont(*bytes) : QStringList();
            if (!known.isEmpty()) {
                families.insert(family, known.first());
                break;
            }
        }
    }
    return families;
}
