// SPDX-FileCopyrightText: 2026 basic_tools_shared contributors
//
// SPDX-License-Identifier: MIT

// Not part of the library's interface: one view of the attribute lists the
// readers take. Never installed, never exported.
#ifndef BASIC_TOOLS_SHARED_SVG_ATTRIBUTELOOKUP_P_H
#define BASIC_TOOLS_SHARED_SVG_ATTRIBUTELOOKUP_P_H

#include "attributes_p.h"
#include "comsvgqt.h"

#include <QString>
#include <QXmlStreamAttributes>
#include <QtGlobal>
#if QT_VERSION < QT_VERSION_CHECK(6, 0, 0)
#include <QXmlAttributes>
#endif

namespace COMSvgQt {
namespace Internal {

// The value of the first attribute with the qualified name; a null or an empty
// QString when there is none (QXmlStreamAttributes gives an empty view, the
// others a null QString). The readers take a null and an empty value alike.
inline QString ValueOf(const Attributes& list, const QString& name)
{
    return list.value(name);
}

inline QString ValueOf(const QXmlStreamAttributes& list, const QString& name)
{
    return list.value(name).toString();
}

// On Qt 5 the readers of QXmlAttributes are the main library's and read the
// list in place (xmlattributesinterface.cpp); on Qt 6 they are the companion
// library's, out of reach of these readers.
#if QT_VERSION < QT_VERSION_CHECK(6, 0, 0)
inline QString ValueOf(const QXmlAttributes& list, const QString& name)
{
    return list.value(name);
}

// Sets values[k] to attributes.value(*names[k]) for each of the `count`
// distinct names: the value of the first entry of that name, empty text where
// there is none. One pass over the list, where value() takes one per name.
void FirstValues(const QXmlAttributes& attributes, const QString* const* names, QString* values,
                 int count);
#endif

// values[k] = ValueOf(list, *names[k]) for each of the `count` names.
template <class List>
void ValuesOf(const List& list, const QString* const* names, QString* values, int count)
{
    for (int k = 0; k < count; ++k)
        values[k] = ValueOf(list, *names[k]);
}

#if QT_VERSION < QT_VERSION_CHECK(6, 0, 0)
// QXmlAttributes::value walks the list once per name: one pass for all.
inline void ValuesOf(const QXmlAttributes& list, const QString* const* names, QString* values,
                     int count)
{
    FirstValues(list, names, values, count);
}
#endif

// Any of the lists behind one type, so that each reader is written once. It
// refers to the list, which must outlive it.
class AttributeLookup
{
public:
    template <class List>
    explicit AttributeLookup(const List& list)
        : m_list(&list), m_value([](const void* erased, const QString& name) {
              return ValueOf(*static_cast<const List*>(erased), name);
          }),
          m_values([](const void* erased, const QString* const* names, QString* values, int count) {
              ValuesOf(*static_cast<const List*>(erased), names, values, count);
          })
    {}

    QString value(const QString& name) const { return m_value(m_list, name); }
    // values[k] = value(*names[k]) for each of the `count` names.
    void values(const QString* const* names, QString* values, int count) const
    {
        m_values(m_list, names, values, count);
    }

private:
    const void* m_list;
    QString (*m_value)(const void*, const QString&);
    void (*m_values)(const void*, const QString* const*, QString*, int);
};

// The readers behind the public overloads, one per attribute-list reader of
// comsvgqt.h, with the same contracts.
void ReadBrush(QBrush* brush, const AttributeLookup& attributes);
void ReadTransform(QTransform* transform, const AttributeLookup& attributes);
void ReadPen(QPen* pen, const AttributeLookup& attributes);
void ReadFont(QFont* font, const AttributeLookup& attributes);

} // namespace Internal
} // namespace COMSvgQt

#endif // BASIC_TOOLS_SHARED_SVG_ATTRIBUTELOOKUP_P_H
