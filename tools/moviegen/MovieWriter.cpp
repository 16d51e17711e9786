/*
 * Encodes painted RGB frames, and sound when a rate is given, into a movie file through FFmpeg.
 * writeMovie sets up the container and encoders and writes the header; then for each frame it
 * calls the painter, converts the pixels, encodes them and lets drain pass the packets to the
 * muxer. Sound is encoded in step with the picture, so both streams grow together. The Writer
 * holds the contexts, picture frame and packet that these steps share, and releases them on every
 * return.
 */
#include "moviegen/MovieWriter.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

#include <cstring>
#include <memory>

namespace vt2tools {

namespace {

// Members start null and the FFmpeg free calls accept null, so a return halfway through the setup
// is cleaned up too. The two streams belong to fmt and go with it; the file is closed first
// because it is reached through fmt.
struct Writer {
  AVFormatContext* fmt = nullptr;
  AVCodecContext* video = nullptr;
  AVCodecContext* audio = nullptr;
  AVStream* vs = nullptr;
  AVStream* as = nullptr;
  AVFrame* frame = nullptr;
  AVPacket* packet = nullptr;
  SwsContext* sws = nullptr;
  ~Writer() {
    sws_freeContext(sws);
    av_packet_free(&packet);
    av_frame_free(&frame);
    avcodec_free_context(&video);
    avcodec_free_context(&audio);
    if (fmt) {
      if (fmt->pb) avio_closep(&fmt->pb);
      avformat_free_context(fmt);
    }
  }
};

// One frame sent may give no packet or several, so this reads until the encoder wants more input
// (EAGAIN) or is fully flushed (EOF). Both count as success.
bool drain(Writer& w, AVCodecContext* codec, AVStream* stream) {
  for (;;) {
    int r = avcodec_receive_packet(codec, w.packet);
    if (r == AVERROR(EAGAIN) || r == AVERROR_EOF) return true;
    if (r < 0) return false;
    // Writing the header may change a stream's time base, so stamps are converted from the
    // encoder's. Frame 30 at 15 frames a second would become 1200 in a stream counting 1/600
    // seconds.
    av_packet_rescale_ts(w.packet, codec->time_base, stream->time_base);
    w.packet->stream_index = stream->index;
    if (av_interleaved_write_frame(w.fmt, w.packet) < 0) return false;
  }
}

bool fail(std::string* error, const std::string& text) {
  if (error) *error = text;
  return false;
}

}  // namespace

bool writeMovie(const std::string& path, const MovieShape& shape, const FramePainter& paint, const SoundPainter& sound,
                std::string* error) {
  Writer w;
  // The match is case-sensitive, and any other ending gives an AVI.
  const bool mov = path.size() > 4 && path.compare(path.size() - 4, 4, ".mov") == 0;
  if (avformat_alloc_output_context2(&w.fmt, nullptr, mov ? "mov" : "avi", path.c_str()) < 0 || !w.fmt)
    return fail(error, "no container for " + path);

  const AVCodec* vcodec = avcodec_find_encoder(shape.lossless ? AV_CODEC_ID_PNG : AV_CODEC_ID_MPEG4);
  if (!vcodec) return fail(error, "no video encoder");
  w.vs = avformat_new_stream(w.fmt, nullptr);
  w.video = avcodec_alloc_context3(vcodec);
  w.video->width = shape.width;
  w.video->height = shape.height;
  w.video->time_base = AVRational{1, shape.fps};
  w.video->framerate = AVRational{shape.fps, 1};
  w.video->pix_fmt = shape.lossless ? AV_PIX_FMT_RGB24 : AV_PIX_FMT_YUV420P;
  w.video->gop_size = 15;
  w.video->bit_rate = 2000000;
  // Must be set before the encoder opens, since the parameters copied to the stream afterwards
  // then carry the codec's global header.
  if (w.fmt->oformat->flags & AVFMT_GLOBALHEADER) w.video->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  if (avcodec_open2(w.video, vcodec, nullptr) < 0) return fail(error, "cannot open the video encoder");
  avcodec_parameters_from_context(w.vs->codecpar, w.video);
  w.vs->time_base = w.video->time_base;

  if (shape.audioRate > 0) {
    const AVCodec* acodec = avcodec_find_encoder(AV_CODEC_ID_PCM_S16LE);
    if (!acodec) return fail(error, "no PCM encoder");
    w.as = avformat_new_stream(w.fmt, nullptr);
    w.audio = avcodec_alloc_context3(acodec);
    w.audio->sample_fmt = AV_SAMPLE_FMT_S16;
    w.audio->sample_rate = shape.audioRate;
    av_channel_layout_default(&w.audio->ch_layout, 1);
    w.audio->time_base = AVRational{1, shape.audioRate};
    if (w.fmt->oformat->flags & AVFMT_GLOBALHEADER) w.audio->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if (avcodec_open2(w.audio, acodec, nullptr) < 0) return fail(error, "cannot open the PCM encoder");
    avcodec_parameters_from_context(w.as->codecpar, w.audio);
    w.as->time_base = w.audio->time_base;
  }

  if (avio_open(&w.fmt->pb, path.c_str(), AVIO_FLAG_WRITE) < 0) return fail(error, "cannot write " + path);
  if (avformat_write_header(w.fmt, nullptr) < 0) return fail(error, "cannot write the header of " + path);

  w.packet = av_packet_alloc();
  w.frame = av_frame_alloc();
  w.frame->format = w.video->pix_fmt;
  w.frame->width = shape.width;
  w.frame->height = shape.height;
  if (av_frame_get_buffer(w.frame, 0) < 0) return fail(error, "no frame memory");
  w.sws = sws_getContext(shape.width, shape.height, AV_PIX_FMT_RGB24, shape.width, shape.height, w.video->pix_fmt,
                         SWS_BICUBIC, nullptr, nullptr, nullptr);
  std::vector<std::uint8_t> rgb(static_cast<size_t>(shape.width) * shape.height * 3);
  long samplesDone = 0;
  for (int i = 0; i < shape.frames; ++i) {
    paint(i, rgb);
    // The encoder may still hold a reference to the last picture; this gives the frame a buffer of
    // its own before it is overwritten.
    av_frame_make_writable(w.frame);
    const std::uint8_t* src[1] = {rgb.data()};
    const int srcStride[1] = {shape.width * 3};
    sws_scale(w.sws, src, srcStride, 0, shape.height, w.frame->data, w.frame->linesize);
    w.frame->pts = i;
    if (avcodec_send_frame(w.video, w.frame) < 0 || !drain(w, w.video, w.vs)) return fail(error, "encoding failed");
    if (w.audio) {
      // Sound up to the end of this frame's period.
      const long until = static_cast<long>(i + 1) * shape.audioRate / shape.fps;
      // The target is counted from the movie's start, so rounding never adds up. At 22050 Hz and
      // 15 frames a second each frame adds 1470 samples, sent as 1024 and then 446.
      while (samplesDone < until) {
        const int n = static_cast<int>(std::min<long>(1024, until - samplesDone));
        AVFrame* af = av_frame_alloc();
        af->format = AV_SAMPLE_FMT_S16;
        af->sample_rate = shape.audioRate;
        av_channel_layout_default(&af->ch_layout, 1);
        af->nb_samples = n;
        av_frame_get_buffer(af, 0);
        sound(samplesDone, n, reinterpret_cast<std::int16_t*>(af->data[0]));
        af->pts = samplesDone;
        samplesDone += n;
        const bool ok = avcodec_send_frame(w.audio, af) >= 0 && drain(w, w.audio, w.as);
        av_frame_free(&af);
        if (!ok) return fail(error, "sound encoding failed");
      }
    }
  }
  // A null frame tells the encoder that input has ended, which releases the packets it held back;
  // they must be written before the trailer.
  avcodec_send_frame(w.video, nullptr);
  drain(w, w.video, w.vs);
  if (w.audio) {
    avcodec_send_frame(w.audio, nullptr);
    drain(w, w.audio, w.as);
  }
  if (av_write_trailer(w.fmt) < 0) return fail(error, "cannot finish " + path);
  return true;
}

}  // namespace vt2tools
