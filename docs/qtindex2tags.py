#!/usr/bin/env python3

# SPDX-FileCopyrightText: 2026 basic_tools_shared contributors
#
# SPDX-License-Identifier: MIT

"""Writes a Doxygen tag file from the index that qdoc wrote for one Qt module.

Debian's qtbase5-doc-html ships each module's qdoc index (qtcore.index, ...)
but no Doxygen tag files; the index names every class, namespace, function
and enum of the module with its page and anchor, which is all a tag file
holds. Only public, non-internal entities are written.

    usage: qtindex2tags.py INDEX TAGFILE
"""
import sys
import xml.etree.ElementTree as ET

COMPOUNDS = {"class": "class", "struct": "struct", "union": "union", "namespace": "namespace"}


def split_href(href):
    page, _, anchor = href.partition("#")
    return page, anchor


def public(node):
    return node.get("access", "public") == "public" and node.get("status") != "internal"


def member(parent, kind, name, href, type_="", arglist=""):
    page, anchor = split_href(href)
    element = ET.SubElement(parent, "member", kind=kind)
    ET.SubElement(element, "type").text = type_
    ET.SubElement(element, "name").text = name
    ET.SubElement(element, "anchorfile").text = page
    ET.SubElement(element, "anchor").text = anchor
    ET.SubElement(element, "arglist").text = arglist
    return element


def arguments(node):
    signature, name = node.get("signature", ""), node.get("name", "")
    start = signature.find("(", max(signature.find(name), 0))
    return signature[start:] if start >= 0 else "()"


def add_members(compound, node):
    for child in node:
        if not public(child) or not child.get("href") or not child.get("name"):
            continue
        name = child.get("name")
        if child.tag == "function":
            member(compound, "function", name, child.get("href"), child.get("type", ""),
                   arguments(child))
        elif child.tag == "enum":
            enum = member(compound, "enumeration", name, child.get("href"))
            page, anchor = split_href(child.get("href"))
            for value in child.findall("value"):
                ET.SubElement(enum, "enumvalue", file=page, anchor=anchor).text = value.get("name")
            for value in child.findall("value"):
                member(compound, "enumvalue", value.get("name"), child.get("href"))
        elif child.tag == "typedef":
            member(compound, "typedef", name, child.get("href"), "", "")


def add_compounds(tagfile, node, prefix):
    for child in node:
        kind = COMPOUNDS.get(child.tag)
        if kind is None or not public(child) or not child.get("name") or not child.get("href"):
            continue
        name = prefix + child.get("name")
        compound = ET.SubElement(tagfile, "compound", kind=kind)
        ET.SubElement(compound, "name").text = name
        ET.SubElement(compound, "filename").text = split_href(child.get("href"))[0]
        add_members(compound, child)
        add_compounds(tagfile, child, name + "::")


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    index = ET.parse(sys.argv[1]).getroot()
    tagfile = ET.Element("tagfile")
    # The global namespace (name "") holds the module's classes and namespaces.
    for namespace in index.findall("namespace"):
        add_compounds(tagfile, namespace, "")
    ET.ElementTree(tagfile).write(sys.argv[2], encoding="UTF-8", xml_declaration=True)


if __name__ == "__main__":
    main()
