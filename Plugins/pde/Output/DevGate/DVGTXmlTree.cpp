#include "DVGTXmlTree.h"

#include <cstring>

namespace {

bool IsText(const pugi::xml_node& n) { return n.type() == pugi::node_pcdata || n.type() == pugi::node_cdata; }

// The node after `n` in document order, staying below `top`; with `descend`
// false the children of `n` are passed over.
pugi::xml_node NextInOrder(pugi::xml_node n, const pugi::xml_node& top, bool descend) {
    if (descend && n.first_child()) return n.first_child();
    while (n && n != top) {
        if (n.next_sibling()) return n.next_sibling();
        n = n.parent();
    }
    return pugi::xml_node();
}

}  // namespace

DVGTXmlTree DVGTXmlTree::Parse(const void* bytes, size_t length) {
    if (!bytes || length == 0) return {};
    // Text before the first tag or after the last one makes no document (the
    // parser would drop it silently).  UTF-16 input is left to the parser.
    const auto* b = static_cast<const unsigned char*>(bytes);
    bool utf16 = length >= 2 && ((b[0] == 0xFE && b[1] == 0xFF) || (b[0] == 0xFF && b[1] == 0xFE) || !b[0] || !b[1]);
    if (!utf16) {
        auto space = [](unsigned char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
        size_t first = length >= 3 && b[0] == 0xEF && b[1] == 0xBB && b[2] == 0xBF ? 3 : 0;
        while (first < length && space(b[first])) ++first;
        size_t last = length;
        while (last > first && space(b[last - 1])) --last;
        if (first >= last || b[first] != '<' || b[last - 1] != '>') return {};
    }
    auto doc = std::make_shared<pugi::xml_document>();
    unsigned options = pugi::parse_cdata | pugi::parse_escapes | pugi::parse_eol | pugi::parse_wconv_attribute;
    pugi::xml_parse_result r = doc->load_buffer(bytes, length, options, pugi::encoding_auto);
    if (!r || !doc->document_element()) return {};
    // A well-formed document has one element at the top and no text beside it
    // (the parser itself would let both pass).
    int elements = 0;
    for (pugi::xml_node n = doc->first_child(); n; n = n.next_sibling()) {
        if (n.type() == pugi::node_element) ++elements;
        if (n.type() == pugi::node_pcdata || n.type() == pugi::node_cdata) return {};
    }
    if (elements != 1) return {};
    pugi::xml_node root = *doc;
    return DVGTXmlTree(std::move(doc), root);
}

SInt32 getXmlTreeChildFromTree(const DVGTXmlTree& tree, const char* name, SInt32* index, DVGTXmlTree* found) {
    if (!tree || !name || !index || !found) return -50;
    *found = DVGTXmlTree();
    pugi::xml_node top = tree.node();
    pugi::xml_node n = top.first_child();
    while (n) {
        bool descend = true;
        if (n.type() == pugi::node_element && std::strcmp(n.name(), name) == 0) {
            if (*index <= 0) {
                *found = tree.at(n);
                return 0;
            }
            --*index;
            descend = false;
        } else if (n.type() != pugi::node_element && n.type() != pugi::node_document) {
            descend = false;
        }
        n = NextInOrder(n, top, descend);
    }
    return 0;
}

std::vector<DVGTXmlTree> getXmlTreeChildrenFromTree(const DVGTXmlTree& tree, const char* name, size_t maxCount) {
    std::vector<DVGTXmlTree> found;
    if (!tree || !name) return found;
    pugi::xml_node top = tree.node();
    pugi::xml_node n = top.first_child();
    while (n && found.size() < maxCount) {
        bool descend = true;
        if (n.type() == pugi::node_element && std::strcmp(n.name(), name) == 0) {
            found.push_back(tree.at(n));
            descend = false;
        } else if (n.type() != pugi::node_element && n.type() != pugi::node_document) {
            descend = false;
        }
        n = NextInOrder(n, top, descend);
    }
    return found;
}

SInt32 getXmlValueFromTree(const DVGTXmlTree& tree, const char* name, SInt32 skip, std::optional<std::string>* text) {
    if (!tree || !name) return -50;
    if (text) text->reset();
    pugi::xml_node top = tree.node();
    for (pugi::xml_node n = top.first_child(); n; n = NextInOrder(n, top, true)) {
        if (!IsText(n)) continue;
        pugi::xml_node parent = n.parent();
        if (parent.type() != pugi::node_element || std::strcmp(parent.name(), name) != 0) continue;
        if (skip > 0) {
            --skip;
            continue;
        }
        if (text) *text = std::string(n.value());
        return 0;
    }
    return 0;
}

SInt32 getXmlRootTagNameFromTree(const DVGTXmlTree& tree, std::string* name) {
    if (name) name->clear();
    if (!tree) return -50;
    if (tree.node().type() != pugi::node_element) return -2;
    if (name) *name = tree.node().name();
    return 0;
}

SInt32 getXmlTagTextFromTree(const DVGTXmlTree& tree, std::string* text) {
    if (text) text->clear();
    if (!tree) return -50;
    pugi::xml_node n = tree.node();
    if (n.type() != pugi::node_element || !IsText(n.first_child())) return -2;
    if (text) *text = n.first_child().value();
    return 0;
}
