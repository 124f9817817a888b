// The XML tree the DevGate client reads replies and device descriptions
// with: a thin layer over pugixml.  A tree value is one node of a parsed
// document; copies share the document, which lives as long as any of them.
//
// Everything here takes untrusted bytes: parsing never expands anything but
// the predefined and numeric character references, and the searches walk the
// tree without recursion, so no input can exhaust the stack.
#pragma once

#include "CF/CFBase.h"

#include <pugixml.hpp>

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class DVGTXmlTree {
public:
    DVGTXmlTree() = default;
    DVGTXmlTree(std::shared_ptr<pugi::xml_document> doc, pugi::xml_node node) : doc_(std::move(doc)), node_(node) {}

    // The document node of the parsed bytes (white-space-only text dropped);
    // an empty tree when the bytes are not XML.
    static DVGTXmlTree Parse(const void* bytes, size_t length);

    explicit operator bool() const { return bool(node_); }
    pugi::xml_node node() const { return node_; }
    // Another node of the same document.
    DVGTXmlTree at(pugi::xml_node node) const { return DVGTXmlTree(doc_, node); }

private:
    std::shared_ptr<pugi::xml_document> doc_;
    pugi::xml_node node_;
};

// Depth-first over the element children of `tree`: the *index-th (from 0)
// element named `name`; the search does not look inside skipped matches.
// 0, or -50 for a missing argument; *found is empty when there is none.
SInt32 getXmlTreeChildFromTree(const DVGTXmlTree& tree, const char* name, SInt32* index, DVGTXmlTree* found);

// The first maxCount elements getXmlTreeChildFromTree would find for the
// indexes 0, 1, 2, ..., in that order, found in one walk of the tree.
std::vector<DVGTXmlTree> getXmlTreeChildrenFromTree(const DVGTXmlTree& tree, const char* name, size_t maxCount);

// Depth-first over all nodes below `tree`: the text of the skip-th (from 0)
// text node whose parent element is named `name`.  0, or -50 for a missing
// tree or name; *text is none when nothing was found.
SInt32 getXmlValueFromTree(const DVGTXmlTree& tree, const char* name, SInt32 skip, std::optional<std::string>* text);

// The element's name: 0; -2 (not an element) or -50 (no node) with "".
SInt32 getXmlRootTagNameFromTree(const DVGTXmlTree& tree, std::string* name);

// The element's first child when it is text: 0; -2 (not an element with a
// text child) or -50 (no node) with "".
SInt32 getXmlTagTextFromTree(const DVGTXmlTree& tree, std::string* text);
