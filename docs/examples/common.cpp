// SPDX-FileCopyrightText: 2026 basic_tools_shared contributors
//
// SPDX-License-Identifier: MIT

// The common helpers' examples, as the reference shows them.
#include "examplecheck.h"

#include <basic_tools_shared/common/comhelpers.h>
#include <basic_tools_shared/common/comprocessoutputflusher.h>
#include <basic_tools_shared/common/comsingleton.h>
#include <basic_tools_shared/common/comstring2stringlistmap.h>
#include <basic_tools_shared/common/comstringconversions.h>
#include <basic_tools_shared/common/comstringlistmimedata.h>

#include <QColor>
#include <QCoreApplication>
#include <QDateTime>
#include <QMimeData>
#include <QProcess>
#include <QRegularExpression>

//! [COMSingleton]
// One registry per process: the constructor is private, COMSingleton creates it.
class Registry : public COMSingleton<Registry>
{
public:
    void add(const QString& name) { m_names.append(name); }
    QStringList names() const { return m_names; }

private:
    friend class COMSingleton<Registry>;
    Registry() = default;
    QStringList m_names;
};
//! [COMSingleton]

static void singleton()
{
    //! [COMSingleton use]
    Registry::getInstance().add(QStringLiteral("first"));
    const QStringList names = Registry::getInstancePtr()->names(); // "first": the same object
    //! [COMSingleton use]
    check(names == QStringList(QStringLiteral("first")), "COMSingleton");
}

static void conversions()
{
    //! [COMStringConversions]
    const QString fixed = COMStringConversions::RealToStr(3);                   // "3.00"
    const double real = COMStringConversions::StrToReal(QStringLiteral("1e3")); // 1000
    const int whole = COMStringConversions::StrToInt(QStringLiteral("4.2"));    // 0: no integer
    const QString negative = COMStringConversions::IntToStr(-7);                // "-7"
    const bool found = isMatch(QStringLiteral("stroke-width"),
                               QRegularExpression(QStringLiteral("width"))); // true: a search
    //! [COMStringConversions]
    check(fixed == QLatin1String("3.00") && real == 1000 && whole == 0 &&
              negative == QLatin1String("-7") && found,
          "COMStringConversions");
}

static void helpers()
{
    //! [COM helpers]
    const double snapped = COM::FindClosestValue(8, 5); // 10; (7, 5) gives 5
    const QStringList reversed =
        COM::ReverseStringList({QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("z")});
    // "z", "y", "x"
    const QStringList files{QStringLiteral("a.svg"), QStringLiteral("b.png")};
    const bool exact = IsExactMatchInList(files, QRegularExpression(QStringLiteral(".*\\.png")));
    // true: "b.png" matches whole
    const bool anywhere = IsMatchInList(files, QRegularExpression(QStringLiteral("svg")));
    // true: found inside "a.svg"
    const QString library = getSharedLibraryFileName(QStringLiteral("tools"));
    // "libtools.so" on Linux, "tools.dll" on Windows, "libtools.dylib" on macOS
    const QDateTime now = QDateTime::currentDateTimeUtc();
    const bool later = QDateTimeMoreRecentThan(now.addSecs(1), now); // true
    const QColor color = ColorPtrToColor(nullptr, Qt::gray);         // the fallback, gray
    //! [COM helpers]
    check(snapped == 10 && COM::FindClosestValue(7, 5) == 5, "FindClosestValue");
    check(reversed == QStringList({QStringLiteral("z"), QStringLiteral("y"), QStringLiteral("x")}),
          "ReverseStringList");
    check(exact && anywhere, "IsExactMatchInList, IsMatchInList");
#if defined(Q_OS_LINUX)
    check(library == QLatin1String("libtools.so"), "getSharedLibraryFileName");
#endif
    check(later && color == QColor(Qt::gray), "QDateTimeMoreRecentThan, ColorPtrToColor");
}

static void map()
{
    //! [COMString2StringListMap]
    COMString2StringListMap map;
    map.insert(QStringLiteral("a"), {QStringLiteral("x")});
    QMap<QString, QStringList> other;
    other.insert(QStringLiteral("a"),
                 {QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("y")});
    other.insert(QStringLiteral("b"), {QStringLiteral("z"), QStringLiteral("z")});
    map.merge(other);
    // "a": x, y (each new string once); "b": z, z (a new key takes the list as it is)
    //! [COMString2StringListMap]
    check(map[QStringLiteral("a")] == QStringList({QStringLiteral("x"), QStringLiteral("y")}) &&
              map[QStringLiteral("b")] == QStringList({QStringLiteral("z"), QStringLiteral("z")}),
          "COMString2StringListMap::merge");
}

static void mimeData()
{
    //! [COMStringListMimeData]
    const QString type = QStringLiteral("application/x-my-app-layers");
    QMimeData mimeData;
    COMStringListMimeData::toMimeData({QStringLiteral("ab"), QStringLiteral("")}, &mimeData, type);
    // mimeData.data(type) holds 00000002 00000004 00610062 00000000
    const QStringList list = COMStringListMimeData::fromMimeData(&mimeData, type); // "ab", ""
    //! [COMStringListMimeData]
    check(mimeData.data(type).toHex() == "00000002000000040061006200000000", "toMimeData bytes");
    check(list.size() == 2 && list[0] == QLatin1String("ab") && list[1].isEmpty(), "fromMimeData");
}

static void relay()
{
    //! [COMProcessOutputFlusher]
    QProcess process;
    COMProcessOutputFlusher flusher(&process);
    process.start(QStringLiteral("sh"), {QStringLiteral("-c"), QStringLiteral("echo relayed")});
    flusher.exec(); // returns when sh has finished; "relayed" is on std::cout
    //! [COMProcessOutputFlusher]
    check(process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0,
          "COMProcessOutputFlusher waits for the process");
}

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv); // the relay processes events
    singleton();
    conversions();
    helpers();
    map();
    mimeData();
    relay();
    return exampleFailures == 0 ? 0 : 1;
}
