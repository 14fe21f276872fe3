// SPDX-FileCopyrightText: 2026 basic_tools_shared contributors
//
// SPDX-License-Identifier: MIT

#include "references.h"

#include "document.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QMimeDatabase>
#include <QUrl>
#include <QXmlStreamReader>

#include <vector>

namespace {

// The attributes that name an image's file: SVG 2 and SVG 1.1.
const char* const HrefNames[] = {"href", "xlink:href"};

// The "image" elements in document order. Qt's renderer goes by the local
// name, so "svg:image" is one too.
std::vector<QDomElement> Images(const QDomDocument& document)
{
    // Walks the tree in document order without recursion, so deep nesting costs no stack: first
    // the children, then the next sibling, else the next sibling of the nearest ancestor that has
    // one. Above the root toElement() gives a null element, which ends both loops.
    std::vector<QDomElement> images;
    QDomElement element = document.documentElement();
    while (!element.isNull()) {
        const QString name = element.tagName();
        if (name.mid(name.lastIndexOf(':') + 1) == "image")
            images.push_back(element);
        QDomElement next = element.firstChildElement();
        for (; next.isNull() && !element.isNull(); element = element.parentNode().toElement())
            next = element.nextSiblingElement();
        element = next;
    }
    return images;
}

// References not followed, with the first one for the warning.
struct Refused
{
    int count = 0;
    QString first;
    int firstLine = 0;

    void add(const QString& href, int line)
    {
        if (count++ == 0) {
            first = href;
            firstLine = line;
        }
    }

    void warn(const QString& one, const QString& many) const
    {
        if (count == 1)
            SvgRoundtrip::Warn(QString("not following the reference '%1' at line %2: %3")
                                   .arg(first)
                                   .arg(firstLine)
                                   .arg(one));
        else if (count > 1)
            SvgRoundtrip::Warn(QString("not following %1 references %2, the first '%3' at line %4")
                                   .arg(count)
                                   .arg(many, first)
                                   .arg(firstLine));
    }
};

QString LocalName(QStringView qualified)
{
    return qualified.mid(qualified.lastIndexOf(QLatin1Char(':')) + 1).toString();
}

// Qt's renderer reads the text with QXmlStreamReader, which gives each
// element the attribute defaults of the DTD; Qt 5's DOM, which the
// confinement walks, shows none of them. A default reference to anything
// but a fragment or a data: URI is refused here, before the renderer sees
// the text.
void RefuseDefaultReferences(const QByteArray& bytes, const QString& path)
{
    QXmlStreamReader reader(bytes);
    reader.setNamespaceProcessing(false);
    while (!reader.atEnd()) {
        if (reader.readNext() != QXmlStreamReader::StartElement)
            continue;
        const QXmlStreamAttributes attributes = reader.attributes();
        for (const QXmlStreamAttribute& attribute : attributes) {
            if (!attribute.isDefault() || LocalName(attribute.qualifiedName()) != "href")
                continue;
            const QString href = attribute.value().toString().trimmed();
            if (href.startsWith('#') || href.startsWith("data:", Qt::CaseInsensitive))
                continue;
            throw SvgRoundtrip::Failure{
                QString("'%1' is refused: its DTD gives <%2> at line %3 the default reference "
                        "'%4', which is not followed")
                    .arg(path, reader.qualifiedName().toString())
                    .arg(reader.lineNumber())
                    .arg(href)};
        }
    }
}

} // namespace

QByteArray SvgRoundtrip::ConfineReferences(const QDomDocument& document, const QByteArray& bytes,
                                           const QString& path)
{
    RefuseDefaultReferences(bytes, path);
    const std::vector<QDomElement> images = Images(document);
    if (images.empty())
        return bytes;
    // The copy loses the lines, which the warnings take from the document;
    // both lists are in document order.
    const QDomDocument copy = document.cloneNode(true).toDocument();
    const std::vector<QDomElement> copies = Images(copy);
    const QDir folder = QFileInfo(path).absoluteDir();
    const QString root = folder.canonicalPath() + '/';
    const QUrl base = QUrl::fromLocalFile(folder.absolutePath() + '/');
    QHash<QString, QString> inlined;
    qint64 inlinedSize = 0;
    Refused outside;
    Refused missing;
    bool changed = false;
    // An image without its file draws nothing; without the attribute Qt
    // would warn.
    std::vector<QDomElement> refused;
    for (size_t i = 0; i < images.size(); ++i) {
        const QDomElement& image = images[i];
        QDomElement target = copies[i];
        for (const char* name : HrefNames) {
            const QString href = image.attribute(name);
            if (href.isEmpty() || href.startsWith("data:", Qt::CaseInsensitive))
                continue;
            changed = true;
            const QUrl url = base.resolved(QUrl(href));
            const QString file =
                url.isLocalFile() ? QFileInfo(url.toLocalFile()).canonicalFilePath() : QString();
            if (url.isLocalFile() && (file.isEmpty() || !QFileInfo(file).isFile())) {
                missing.add(href, image.lineNumber());
                refused.push_back(target);
                break;
            }
            if (!file.startsWith(root)) {
                outside.add(href, image.lineNumber());
                refused.push_back(target);
                break;
            }
            if (!inlined.contains(file)) {
                const QByteArray data = ReadFile(file);
                inlined.insert(file, "data:" + QMimeDatabase().mimeTypeForData(data).name() +
                                         ";base64," + QString::fromLatin1(data.toBase64()));
            }
            // Each reference is written out in full: the text grows with each.
            const QString uri = inlined.value(file);
            inlinedSize += uri.size();
            if (inlinedSize > MaximumDocumentSize)
                throw Failure{QString("'%1' is refused: its images come to more than %2 MiB")
                                  .arg(path)
                                  .arg(MaximumDocumentSize >> 20)};
            target.setAttribute(name, uri);
        }
    }
    for (QDomElement& image : refused)
        image.parentNode().removeChild(image);
    outside.warn("it lies outside the document's folder", "outside the document's folder");
    missing.warn("no such file in the document's folder", "to missing files");
    return changed ? copy.toByteArray(-1) : bytes;
}
