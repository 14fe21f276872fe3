// Not part of the library's interface: the transform reader's test hook,
// present only in a build with tests. Never installed, never exported.
#ifndef BASIC_TOOLS_SHARED_SVG_TRANSFORMS_P_H
#define BASIC_TOOLS_SHARED_SVG_TRANSFORMS_P_H

#ifdef BASIC_TOOLS_SHARED_TEST_HOOKS
namespace COMSvgQt {
namespace Internal {

// Pattern searches the transform reader has made on this thread: a test counts
// them to show that the reader's work grows linearly with the text.
extern thread_local long long TransformSearchCount;

} // namespace Internal
} // namespace COMSvgQt
#endif

#endif // BASIC_TOOLS_SHARED_SVG_TRANSFORMS_P_H
