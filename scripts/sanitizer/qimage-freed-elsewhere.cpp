// The blind spot of tsan-qtgui-stripes.supp: the last QImage holding some pixels goes on another thread while
// this one still reads them. ThreadSanitizer reports the heap-use-after-free with tsan.supp alone and says
// nothing once the QtGui entry is added:
//   clang++ -std=c++20 -fsanitize=thread -g -O1 -fPIC scripts/sanitizer/qimage-freed-elsewhere.cpp \
//       -o /tmp/qimage-freed-elsewhere $(pkg-config --cflags --libs Qt6Gui)
//   TSAN_OPTIONS=suppressions=scripts/sanitizer/tsan.supp /tmp/qimage-freed-elsewhere
//   cat scripts/sanitizer/tsan.supp scripts/sanitizer/tsan-qtgui-stripes.supp >/tmp/with-qtgui.supp
//   TSAN_OPTIONS=suppressions=/tmp/with-qtgui.supp /tmp/qimage-freed-elsewhere
#include <QImage>

#include <atomic>
#include <cstdio>
#include <thread>

int main()
{
    // Small enough to stay in the heap once freed, so that the read does not fault.
    QImage image(32, 32, QImage::Format_ARGB32);
    image.fill(Qt::red);
    const uchar* pixels = image.constBits();
    std::atomic<bool> dropped { false };
    std::thread other([moved = std::move(image), &dropped]() mutable {
        moved = QImage();
        // Relaxed: no hand-off the tool could see, as with a frame passed on through an uninstrumented queue.
        dropped.store(true, std::memory_order_relaxed);
    });
    while (!dropped.load(std::memory_order_relaxed)) {
    }
    const int first = pixels[0];
    other.join();
    std::printf("%d\n", first);
    return 0;
}
