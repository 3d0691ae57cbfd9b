// Trees built in an arena: read, edited and freed outside it as any tree is,
// and their memory reused once they are gone.
#include "platform/core/xmlarena.h"

#include <gtest/gtest.h>
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "platform/core/xmlinternal.h"

namespace {

std::string contentOf(xmlNodePtr node) {
  xmlChar* text = xmlNodeGetContent(node);
  std::string s = text != nullptr ? reinterpret_cast<const char*>(text) : "";
  xmlFree(text);
  return s;
}

class XmlArenaTest : public ::testing::Test {
 protected:
  void SetUp() override {
    xmlinternal::initLibxml();
    arena_ = xmlarena::take();
    if (arena_ == nullptr) GTEST_SKIP() << "no address space for arenas here";
  }
  xmlarena::Arena* arena_ = nullptr;
};

TEST_F(XmlArenaTest, ATreeBuiltInAnArenaIsEditedAndFreedOutsideIt) {
  const long long before = xmlarena::heldBytes();
  // Texts split by references are joined by growing their blocks.
  std::string xml = "<root>";
  for (int i = 0; i < 2000; ++i) xml += "<R><N>" + std::to_string(i) + "</N><T>a &amp; b &lt; c &#1046;</T></R>";
  xml += "</root>";
  xmlDocPtr doc = nullptr;
  {
    const xmlarena::Use use(arena_);
    doc = xmlReadMemory(xml.data(), int(xml.size()), nullptr, nullptr, XML_PARSE_NONET);
  }
  ASSERT_NE(doc, nullptr);
  EXPECT_GT(xmlarena::heldBytes(), before);
  xmlNodePtr last = xmlGetLastChild(xmlDocGetRootElement(doc));
  xmlNodePtr text = xmlGetLastChild(last);
  EXPECT_EQ(contentOf(text), "a & b < c \xD0\x96");
  EXPECT_EQ(contentOf(xmlFirstElementChild(last)), "1999");
  // Edits outside the arena: their blocks come from the heap and go with the tree.
  xmlNodeSetContent(text, BAD_CAST "нов текст");
  xmlNodeAddContent(text, BAD_CAST " и още");
  xmlNewTextChild(last, nullptr, BAD_CAST "X", BAD_CAST "добавен");
  xmlNodeSetName(last, BAD_CAST "Record");
  EXPECT_EQ(contentOf(text), "нов текст и още");
  EXPECT_EQ(contentOf(xmlGetLastChild(last)), "добавен");
  xmlFreeDoc(doc);
  xmlarena::give(arena_);
  EXPECT_EQ(xmlarena::heldBytes(), before);
}

TEST_F(XmlArenaTest, BlocksGrowKeepTheirBytesAndLargeOnesComeFromTheHeap) {
  char* small = nullptr;
  char* large = nullptr;
  char* copy = nullptr;
  {
    const xmlarena::Use use(arena_);
    small = static_cast<char*>(xmlMalloc(10));
    std::memcpy(small, "123456789", 10);
    small = static_cast<char*>(xmlRealloc(small, 100000));  // grows where it stands or moves
    std::memset(small + 10, 'x', 100000 - 10);
    large = static_cast<char*>(xmlMalloc(4 << 20));
    std::memset(large, 'y', 4 << 20);
    copy = xmlMemStrdup("копие");
    xmlFree(copy);  // left for the arena
    copy = xmlMemStrdup("копие");
  }
  EXPECT_STREQ(small, "123456789");
  EXPECT_EQ(small[99999], 'x');
  // Grown outside the arena: moved onto the heap with its bytes.
  small = static_cast<char*>(xmlRealloc(small, 200000));
  EXPECT_STREQ(small, "123456789");
  EXPECT_EQ(small[99999], 'x');
  EXPECT_STREQ(copy, "копие");
  xmlFree(small);
  xmlFree(large);
  xmlFree(copy);
  xmlarena::give(arena_);
}

}  // namespace

// Beyond the memory the arenas keep, chunks given back go back to the system;
// a chunk taken next is one whose memory is still at hand, not one that
// would fault page by page again.
TEST_F(XmlArenaTest, ChunksWhoseMemoryIsKeptAreTakenBeforeReleasedOnes) {
  xmlarena::give(arena_);
  std::vector<xmlarena::Arena*> arenas;
  for (int i = 0; i < 48; ++i) {
    xmlarena::Arena* arena = xmlarena::take();
    const xmlarena::Use use(arena);
    for (int b = 0; b < 4; ++b) std::memset(xmlMalloc(200 << 10), 1, 200 << 10);
    arenas.push_back(arena);
  }
  for (xmlarena::Arena* arena : arenas) xmlarena::give(arena);
  arena_ = xmlarena::take();
  char* block = nullptr;
  {
    const xmlarena::Use use(arena_);
    block = static_cast<char*>(xmlMalloc(200 << 10));
  }
  // A page of the block that taking it did not touch.
  const auto page = std::uintptr_t(sysconf(_SC_PAGESIZE));
  void* inside = reinterpret_cast<void*>(reinterpret_cast<std::uintptr_t>(block + (100 << 10)) & ~(page - 1));
  unsigned char resident = 0;
  ASSERT_EQ(mincore(inside, page, &resident), 0);
  EXPECT_TRUE(resident & 1) << "a released chunk was taken while kept ones were free";
  xmlarena::give(arena_);
}
