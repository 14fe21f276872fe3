// SPDX-FileCopyrightText: 2026 basic_tools_shared contributors
//
// SPDX-License-Identifier: MIT

// Random path data, transform lists and points that use every form of SVG 2's
// grammars: every command letter, absolute and relative, repeated groups,
// separators of every kind and none where the grammar allows, compact
// numbers and flags. For the differential test and the benchmarks.
#ifndef BASIC_TOOLS_SHARED_TESTS_SUPPORT_RANDOMSVGTEXT_H
#define BASIC_TOOLS_SHARED_TESTS_SUPPORT_RANDOMSVGTEXT_H

#include <QByteArray>

#include <cstdint>
#include <cstdio>
#include <random>

namespace RandomSvgText {

// The same values twice: `compact` with random separators, none where the
// grammar allows, and flags touching; `plain` with one space between every
// two values, the form every reader takes alike.
struct Text
{
    QByteArray compact;
    QByteArray plain;
};

class Generator
{
public:
    explicit Generator(std::uint64_t seed) : random(seed) {}

    // A number in [-range, range] in one of the written forms: integer,
    // decimals, leading dot, exponent, explicit plus.
    QByteArray number(double range)
    {
        const double value = (double(random() % 2000001) / 1000000.0 - 1) * range;
        char buffer[64];
        switch (random() % 8) {
        case 0:
            std::snprintf(buffer, sizeof buffer, "%.0f", value);
            break;
        case 1:
            std::snprintf(buffer, sizeof buffer, "%.1f", value);
            break;
        case 2:
        case 3:
            std::snprintf(buffer, sizeof buffer, "%.3f", value);
            break;
        case 4:
            std::snprintf(buffer, sizeof buffer, "%.2e", value);
            break;
        case 5: {
            // A leading dot: "-.5", ".25".
            const double fraction = double(random() % 1000) / 1000.0;
            std::snprintf(buffer, sizeof buffer, "%s%.3f", random() % 2 ? "-" : "", fraction);
            QByteArray text(buffer);
            text.replace("0.", ".");
            return text;
        }
        case 6:
            std::snprintf(buffer, sizeof buffer, "%+.2f", value);
            break;
        default:
            std::snprintf(buffer, sizeof buffer, "%.6g", value);
            break;
        }
        return QByteArray(buffer);
    }

    // What may stand between two values: comma-wsp of any kind, or nothing
    // where the next value cannot continue the previous one.
    QByteArray separator(const QByteArray& previous, const QByteArray& next)
    {
        const bool canTouch =
            (next.startsWith('-') || next.startsWith('+')) ||
            (next.startsWith('.') && (previous.contains('.') || previous.contains('e')));
        static const char* const Separators[] = {" ", ",", ", ", " ,", "\n", "\t", "  ", " , "};
        if (canTouch && random() % 2)
            return QByteArray();
        return Separators[random() % 8];
    }

    // Appends v after `previous` (none: the first of a run), with a random
    // separator in the compact text and a space in the plain one, which may
    // write it otherwise (`plainForm`).
    void append(Text& text, QByteArray& previous, const QByteArray& v,
                const QByteArray& plainForm = QByteArray())
    {
        if (!previous.isEmpty()) {
            text.compact += separator(previous, v);
            text.plain += ' ';
        }
        text.compact += v;
        text.plain += plainForm.isEmpty() ? v : plainForm;
        previous = v;
    }

    // Path data of `commands` commands.
    Text pathData(int commands)
    {
        Text text;
        if (random() % 4 == 0)
            text.compact += ' ';
        QByteArray previous;
        // A value after another: a separator or none in the compact text.
        const auto value = [&](const QByteArray& v, const QByteArray& plainForm = QByteArray()) {
            append(text, previous, v, plainForm);
        };
        // Radii with a sign are their absolute values (SVG 1.1 F.6.6); the
        // plain text writes them without one, as SVG 1.1's grammar needs.
        const auto radius = [&](const QByteArray& v) {
            value(v, v.startsWith('-') || v.startsWith('+') ? v.mid(1) : v);
        };
        // A flag: after the rotation a separator always (a digit would
        // continue the number), after the first flag maybe none.
        const auto flag = [&](bool first) {
            const char f = random() % 2 ? '1' : '0';
            if (first || random() % 2)
                text.compact += separator("0", "0");
            text.compact += f;
            text.plain += ' ';
            text.plain += f;
        };
        static const char Letters[] = "LlHhVvCcSsQqTtAaZzMm";
        char letter = random() % 2 ? 'M' : 'm';
        for (int n = 0; n < commands; ++n) {
            if (n > 0)
                letter = Letters[random() % 20];
            if (n > 0) {
                if (random() % 3 == 0)
                    text.compact += ' ';
                text.plain += ' ';
            }
            text.compact += letter;
            text.plain += letter;
            previous.clear();
            if (letter == 'Z' || letter == 'z')
                continue;
            if (random() % 2)
                text.compact += ' ';
            text.plain += ' ';
            const int groups = 1 + int(random() % 3);
            const char lower = char(letter | 0x20);
            const bool relative = letter == lower;
            const double range = relative ? 20 : 100;
            for (int g = 0; g < groups; ++g) {
                switch (lower) {
                case 'h':
                case 'v':
                    value(number(range));
                    break;
                case 'm':
                case 'l':
                case 't':
                    value(number(range));
                    value(number(range));
                    break;
                case 's':
                case 'q':
                    for (int i = 0; i < 4; ++i)
                        value(number(range));
                    break;
                case 'c':
                    for (int i = 0; i < 6; ++i)
                        value(number(range));
                    break;
                case 'a': {
                    // Radii of every kind: large, too small, zero, negative.
                    const int kind = int(random() % 8);
                    radius(kind == 0 ? QByteArray("0") : number(kind == 1 ? 2 : 60));
                    radius(number(60));
                    value(number(360));
                    flag(true);
                    flag(false);
                    // Arcs back to their start are left out.
                    const bool back = relative && random() % 6 == 0;
                    const QByteArray x = back ? QByteArray("0") : number(range);
                    const QByteArray y = back ? QByteArray("0") : number(range);
                    // The end point may touch the last flag.
                    if (random() % 2)
                        text.compact += separator("0", "0");
                    text.compact += x;
                    text.plain += ' ';
                    text.plain += x;
                    previous = x;
                    value(y);
                    break;
                }
                default:
                    break;
                }
            }
        }
        if (random() % 4 == 0)
            text.compact += '\n';
        return text;
    }

    // A transform list of `items` items, every function and separator.
    Text transformList(int items)
    {
        Text text;
        static const char* const Functions[] = {"matrix", "translate", "scale",
                                                "rotate", "skewX",     "skewY"};
        static const char* const ItemSeparators[] = {"", " ", ",", " , ", "\n", ", "};
        for (int n = 0; n < items; ++n) {
            if (n > 0) {
                text.compact += ItemSeparators[random() % 6];
                text.plain += ' ';
            }
            const int function = int(random() % 6);
            text.compact += Functions[function];
            text.plain += Functions[function];
            if (random() % 3 == 0)
                text.compact += ' ';
            text.compact += '(';
            text.plain += '(';
            if (random() % 3 == 0)
                text.compact += ' ';
            int count = 1;
            switch (function) {
            case 0:
                count = 6;
                break;
            case 1:
            case 2:
                count = 1 + int(random() % 2);
                break;
            case 3:
                count = random() % 2 ? 1 : 3;
                break;
            default:
                break;
            }
            QByteArray previous;
            for (int i = 0; i < count; ++i) {
                // Scales near 1, skews below 80 degrees.
                const QByteArray v = function == 2   ? number(3)
                                     : function >= 4 ? number(80)
                                                     : number(100);
                append(text, previous, v);
            }
            if (random() % 3 == 0)
                text.compact += ' ';
            text.compact += ')';
            text.plain += ')';
        }
        return text;
    }

    // The points of `pairs` pairs.
    Text points(int pairs)
    {
        Text text;
        QByteArray previous;
        for (int i = 0; i < 2 * pairs; ++i) {
            append(text, previous, number(100));
        }
        return text;
    }

    std::uint64_t next() { return random(); }

private:
    std::mt19937_64 random;
};

} // namespace RandomSvgText

#endif // BASIC_TOOLS_SHARED_TESTS_SUPPORT_RANDOMSVGTEXT_H
