// SPDX-FileCopyrightText: 2026 basic_tools_shared contributors
//
// SPDX-License-Identifier: MIT

#include "fuzz_support.h"

#include <basic_tools_shared/svg/xmlattributes_p.h>

#include <QGuiApplication>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>

// Turns raw fuzzer bytes into text and attribute lists, and ends the process when a property does
// not hold. Bytes become UTF-16 text, the text is split at newlines, and a line's position decides
// whether it fills a fixed name or is read as a pair. Failed checks end in Fail, which prints to
// stderr and aborts. The message handler is process-wide state, so QuietQt has to run before the
// readers do.
QString Fuzz::Text(const uint8_t* data, size_t size)
{
    QString text;
    text.reserve(int(size));
    for (size_t i = 0; i < size; ++i) {
        // The escape needs two bytes after the 0xFF; nearer the end of the input, 0xFF falls
        // through and becomes U+00FF.
        if (data[i] == 0xFF && i + 2 < size) {
            text.append(QChar(ushort((data[i + 1] << 8) | data[i + 2])));
            // Skips the two payload bytes; the loop's own ++i then passes the 0xFF.
            i += 2;
        } else {
            text.append(QChar(ushort(data[i])));
        }
    }
    return text;
}

QXmlAttributes Fuzz::AttributesFromLines(const QStringList& names, const QString& text)
{
    QXmlAttributes attributes = COMSvgQt::Internal::EmptyXmlAttributes();
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (int k = 0; k < lines.size(); ++k) {
        const QString& line = lines.at(k);
        if (k < names.size()) {
            if (!line.isEmpty())
                attributes.append(names.at(k), QString(), QString(), line);
            // An empty line still uses up its name, so later lines keep their positions.
            continue;
        }
        const int equals = line.indexOf(QLatin1Char('='));
        // Splits at the first '=': "a=b=c" gives the name "a" and the value "b=c".
        if (equals >= 0)
            attributes.append(line.left(equals), QString(), QString(), line.mid(equals + 1));
    }
    return attributes;
}

QString Fuzz::Describe(const COMSvgQt::Attributes& attributes)
{
    QStringList entries;
    for (const QString& name : attributes.keys())
        entries.append(name + QLatin1Char('=') + attributes.value(name));
    return entries.join(QStringLiteral("; "));
}

void Fuzz::QuietQt()
{
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& message) {
        if (type == QtFatalMsg) {
            std::fprintf(stderr, "Qt fatal: %s\n", qPrintable(message));
            std::abort();
        }
    });
}

void Fuzz::StartGuiApplication(int* argc, char*** argv)
{
    QuietQt();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The platform variable must be set before this constructor reads it. Being static, the
    // application is built on the first call only.
    static QGuiApplication* application = new QGuiApplication(*argc, *argv);
    Q_UNUSED(application)
}

COMSvgRead::DocumentOptions Fuzz::SmallDocumentOptions()
{
    using Limit = COMSvgRead::DocumentLimits::Limit;
    COMSvgRead::DocumentLimits limits;
    limits.setLimit(Limit::Nodes, 5000);
    limits.setLimit(Limit::UseWork, 100000);
    limits.setLimit(Limit::TextCharacters, 5000);
    limits.setLimit(Limit::ImageBytes, 1 << 20);
    limits.setLimit(Limit::LayerPixels, 1 << 20);
    limits.setLimit(Limit::LayerPixelsInAll, 1 << 23);
    limits.setLimit(Limit::EntityExpansion, 1 << 16);
    COMSvgRead::DocumentOptions options;
    options.setLimits(limits);
    return options;
}

void Fuzz::Fail(const char* property, const QString& detail)
{
    std::fprintf(stderr, "property broken: %s\n%s\n", property, qPrintable(detail));
    std::abort();
}

void Fuzz::CheckReadStatus(const char* reader, const COMSvgRead::ReadStatus& status,
                           const QString& text)
{
    // An offset equal to the text's size is accepted, since input can fail by ending too early:
    // for "abc", 0 to 3 pass and 4 fails.
    if (status.ok != (status.errorOffset == -1) ||
        (!status.ok && (status.errorOffset < 0 || status.errorOffset > text.size())))
        Fail("the status is consistent",
             QString::fromLatin1(reader) + QLatin1Char(' ') + QString::number(status.errorOffset));
}
