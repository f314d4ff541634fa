// Makes the media of the content that ships with the application, at build time, so that nothing binary is
// kept in the sources: pictures drawn with QPainter and short WebM clips for tutorial pages.
//
//   plumo3_content picture <out.png|out.jpg> <width> <height> <hue 0-359> <title>
//   plumo3_content clip <out.webm|out.mov> <width> <height> <hue 0-359> <seconds>

#include <QFile>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libavutil/opt.h>
}

#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

QImage drawPicture(int width, int height, int hue, const QString& title, double phase = 0)
{
    QImage image(width, height, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient background(0, 0, width, height);
    background.setColorAt(0, QColor::fromHsl(hue, 170, 150));
    background.setColorAt(1, QColor::fromHsl((hue + 40) % 360, 200, 90));
    painter.fillRect(image.rect(), background);
    // A figure in front of the backdrop, as a keyed layer would stand.
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 255, 255, 210));
    const double radius = height * 0.18;
    const double x = width * (0.3 + 0.4 * (0.5 + 0.5 * std::sin(phase)));
    painter.drawEllipse(QPointF(x, height * 0.42), radius, radius);
    painter.drawRoundedRect(
        QRectF(x - radius * 1.2, height * 0.62, radius * 2.4, height * 0.5), radius * 0.6, radius * 0.6);
    if (!title.isEmpty()) {
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPixelSize(std::max(10, height / 9));
        font.setBold(true);
        painter.setFont(font);
        painter.setPen(Qt::white);
        painter.drawText(QRectF(0, height * 0.04, width, height * 0.2), Qt::AlignCenter, title);
    }
    return image;
}

int writePicture(const char* path, int width, int height, int hue, const QString& title)
{
    // The format follows the file's extension.
    return drawPicture(width, height, hue, title).save(QString::fromLocal8Bit(path)) ? 0 : 1;
}

// VP8 in WebM, or H.264 in a QuickTime movie for ".mov"; 25 frames a second, the figure sliding to and fro.
int writeClip(const char* path, int width, int height, int hue, double seconds)
{
    const bool quickTime = std::strlen(path) > 4 && std::strcmp(path + std::strlen(path) - 4, ".mov") == 0;
    const AVCodec* codec = avcodec_find_encoder_by_name(quickTime ? "libx264" : "libvpx");
    AVFormatContext* format = nullptr;
    if (codec == nullptr || avformat_alloc_output_context2(&format, nullptr, quickTime ? "mov" : "webm", path) < 0) {
        std::fprintf(stderr, "plumo3_content: no encoder or muxer for %s\n", path);
        return 1;
    }
    AVStream* stream = avformat_new_stream(format, nullptr);
    AVCodecContext* context = avcodec_alloc_context3(codec);
    constexpr int frameRate = 25;
    context->width = width;
    context->height = height;
    context->pix_fmt = AV_PIX_FMT_YUV420P;
    context->time_base = AVRational { 1, frameRate };
    context->framerate = AVRational { frameRate, 1 };
    context->bit_rate = 600000;
    context->gop_size = frameRate;
    if (quickTime) {
        av_opt_set(context->priv_data, "preset", "veryfast", 0);
    } else {
        av_opt_set(context->priv_data, "deadline", "good", 0);
        av_opt_set_int(context->priv_data, "cpu-used", 8, 0);
    }
    if (format->oformat->flags & AVFMT_GLOBALHEADER) {
        context->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    }
    int result = avcodec_open2(context, codec, nullptr);
    result = result < 0 ? result : avcodec_parameters_from_context(stream->codecpar, context);
    stream->time_base = context->time_base;
    result = result < 0 ? result : avio_open(&format->pb, path, AVIO_FLAG_WRITE);
    result = result < 0 ? result : avformat_write_header(format, nullptr);
    AVFrame* frame = av_frame_alloc();
    AVPacket* packet = av_packet_alloc();
    frame->format = context->pix_fmt;
    frame->width = width;
    frame->height = height;
    result = result < 0 ? result : av_frame_get_buffer(frame, 0);
    const auto drain = [&](AVFrame* input) {
        int status = avcodec_send_frame(context, input);
        while (status >= 0) {
            status = avcodec_receive_packet(context, packet);
            if (status == AVERROR(EAGAIN) || status == AVERROR_EOF) {
                return 0;
            }
            if (status < 0) {
                return status;
            }
            av_packet_rescale_ts(packet, context->time_base, stream->time_base);
            packet->stream_index = stream->index;
            status = av_interleaved_write_frame(format, packet);
        }
        return status;
    };
    const int frames = static_cast<int>(seconds * frameRate);
    for (int index = 0; result >= 0 && index < frames; ++index) {
        result = av_frame_make_writable(frame);
        const QImage rgb = drawPicture(width, height, hue, QString(), 2 * M_PI * index / frames)
                               .convertToFormat(QImage::Format_RGB888);
        // RGB to BT.601 limited-range YUV 4:2:0.
        for (int y = 0; y < height; ++y) {
            const uchar* row = rgb.constScanLine(y);
            for (int x = 0; x < width; ++x) {
                const double r = row[3 * x], g = row[3 * x + 1], b = row[3 * x + 2];
                frame->data[0][y * frame->linesize[0] + x]
                    = static_cast<uint8_t>(16 + (65.738 * r + 129.057 * g + 25.064 * b) / 256);
                if (y % 2 == 0 && x % 2 == 0) {
                    frame->data[1][(y / 2) * frame->linesize[1] + x / 2]
                        = static_cast<uint8_t>(128 + (-37.945 * r - 74.494 * g + 112.439 * b) / 256);
                    frame->data[2][(y / 2) * frame->linesize[2] + x / 2]
                        = static_cast<uint8_t>(128 + (112.439 * r - 94.154 * g - 18.285 * b) / 256);
                }
            }
        }
        frame->pts = index;
        result = result < 0 ? result : drain(frame);
    }
    result = result < 0 ? result : drain(nullptr);
    result = result < 0 ? result : av_write_trailer(format);
    av_packet_free(&packet);
    av_frame_free(&frame);
    avcodec_free_context(&context);
    if (format->pb != nullptr) {
        avio_closep(&format->pb);
    }
    avformat_free_context(format);
    if (result < 0) {
        std::fprintf(stderr, "plumo3_content: encoding failed\n");
        std::remove(path);
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    const auto is = [&](const char* kind) { return argc > 1 && std::strcmp(argv[1], kind) == 0; };
    if (is("picture") && argc == 7) {
        return writePicture(
            argv[2], std::atoi(argv[3]), std::atoi(argv[4]), std::atoi(argv[5]), QString::fromUtf8(argv[6]));
    }
    if (is("clip") && argc == 7) {
        return writeClip(argv[2], std::atoi(argv[3]), std::atoi(argv[4]), std::atoi(argv[5]), std::atof(argv[6]));
    }
    std::fprintf(stderr, "usage: plumo3_content picture|clip <out> ...\n");
    return 2;
}
