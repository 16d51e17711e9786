/*
 * Decodes an AVI or MOV/MP4 movie with FFmpeg, reading its bytes through callbacks on one already
 * opened file descriptor. open builds the chain step by step (descriptor, I/O context, demuxer,
 * decoders) inside a State whose destructor releases whatever exists when a step fails. nextFrame
 * then pulls packets on demand until one picture is complete, and appends the sound it meets on
 * the way to a buffer that takeSound empties. Sound is collected only while setSoundRate has set a
 * rate above 0. rewind resets the demuxer and both decoders together.
 */
#include "GameWrapper/MovieDecoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/imgutils.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

namespace Hollin {

// The I/O context holds this object's address for its callbacks, so a State must stay where it was
// allocated; returning the decoder from open moves only the pointer to it.
struct MovieDecoder::State {
  int fd = -1;
  AVIOContext* io = nullptr;
  unsigned char* ioBuffer = nullptr;  // owned by io once made
  AVFormatContext* fmt = nullptr;
  AVCodecContext* video = nullptr;
  AVCodecContext* audio = nullptr;
  int videoIndex = -1;
  int audioIndex = -1;
  AVPacket* packet = nullptr;
  AVFrame* frame = nullptr;
  SwsContext* sws = nullptr;
  SwrContext* swr = nullptr;
  int swrRate = 0;
  bool ended = false;
  bool flushing = false;
  std::vector<std::int16_t> sound;

  // The demuxer is closed before the I/O context it reads through, and the descriptor goes last
  // because the callbacks use it. The buffer is freed through io->buffer, since FFmpeg may have
  // replaced the one passed in; ioBuffer is freed directly only when no io was made to own it.
  ~State() {
    swr_free(&swr);
    sws_freeContext(sws);
    av_frame_free(&frame);
    av_packet_free(&packet);
    avcodec_free_context(&video);
    avcodec_free_context(&audio);
    if (fmt) avformat_close_input(&fmt);
    if (io) {
      av_freep(&io->buffer);
      avio_context_free(&io);
    } else {
      av_free(ioBuffer);
    }
    if (fd >= 0) ::close(fd);
  }
};

namespace {

// A short read is fine for FFmpeg, but a plain 0 is not an end mark, so the end of the file has to
// be reported as AVERROR_EOF.
int readPacket(void* opaque, uint8_t* buffer, int size) {
  auto* s = static_cast<MovieDecoder::State*>(opaque);
  const ssize_t n = ::read(s->fd, buffer, static_cast<size_t>(size));
  if (n == 0) return AVERROR_EOF;
  return n < 0 ? AVERROR(EIO) : static_cast<int>(n);
}

// AVSEEK_SIZE asks for the file's length and must not move the position. AVSEEK_FORCE is a flag
// added to whence that lseek does not know, so it is masked off.
int64_t seekPacket(void* opaque, int64_t offset, int whence) {
  auto* s = static_cast<MovieDecoder::State*>(opaque);
  if (whence == AVSEEK_SIZE) {
    struct stat st;
    return ::fstat(s->fd, &st) == 0 ? st.st_size : -1;
  }
  return ::lseek(s->fd, offset, whence & ~AVSEEK_FORCE);
}

// The demuxers may ask to open further files (references in a MOV); none is
// ever opened.
int refuseOpen(AVFormatContext*, AVIOContext**, const char*, int, AVDictionary**) { return AVERROR(EPERM); }

// The comparison is with the demuxer's whole name, so the second string must match FFmpeg's own
// list of short names exactly, not just one entry of it.
bool allowedFormat(const AVInputFormat* f) {
  return f != nullptr && (std::strcmp(f->name, "avi") == 0 || std::strcmp(f->name, "mov,mp4,m4a,3gp,3g2,mj2") == 0);
}

// Returns an opened decoder that the caller must free, or null when there is no decoder or it does
// not accept the stream's parameters.
AVCodecContext* openCodec(AVStream* stream) {
  const AVCodec* codec = avcodec_find_decoder(stream->codecpar->codec_id);
  if (codec == nullptr) return nullptr;
  AVCodecContext* c = avcodec_alloc_context3(codec);
  if (c == nullptr) return nullptr;
  c->thread_count = 1;
  if (avcodec_parameters_to_context(c, stream->codecpar) < 0 || avcodec_open2(c, codec, nullptr) < 0) {
    avcodec_free_context(&c);
    return nullptr;
  }
  return c;
}

}  // namespace

MovieDecoder::MovieDecoder() : mState(std::make_unique<State>()) {}
MovieDecoder::~MovieDecoder() = default;

std::unique_ptr<MovieDecoder> MovieDecoder::open(const std::string& path, Failure* failure, std::string* reason) {
  // Every failure after this point returns through here; leaving open destroys d, and its State
  // cleans up the half-built chain.
  auto fail = [&](Failure f, const char* why) -> std::unique_ptr<MovieDecoder> {
    if (failure) *failure = f;
    if (reason) *reason = why;
    return nullptr;
  };
  std::unique_ptr<MovieDecoder> d(new MovieDecoder);
  State& s = *d->mState;
  // Opened without blocking (a pipe or device named like a movie) and
  // taken only when it is a regular file.
  s.fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (s.fd < 0) return fail(Failure::kFile, "cannot open the file");
  struct stat st;
  if (::fstat(s.fd, &st) != 0 || !S_ISREG(st.st_mode)) return fail(Failure::kFile, "not a regular file");
  ::fcntl(s.fd, F_SETFL, ::fcntl(s.fd, F_GETFL) & ~O_NONBLOCK);

  s.ioBuffer = static_cast<unsigned char*>(av_malloc(32768));
  if (!s.ioBuffer) return fail(Failure::kMovie, "out of memory");
  s.io = avio_alloc_context(s.ioBuffer, 32768, 0, &s, &readPacket, nullptr, &seekPacket);
  if (!s.io) return fail(Failure::kMovie, "out of memory");
  const AVInputFormat* format = nullptr;
  // Probing rewinds what it has read, so the demuxer opened below still sees the movie from its
  // first byte.
  if (av_probe_input_buffer(s.io, &format, "", nullptr, 0, 0) < 0 || !allowedFormat(format))
    return fail(Failure::kMovie, "not an AVI or MOV movie");
  s.fmt = avformat_alloc_context();
  if (!s.fmt) return fail(Failure::kMovie, "out of memory");
  s.fmt->pb = s.io;
  // Marks pb as ours, so that closing the demuxer leaves the I/O context for ~State to free.
  s.fmt->flags |= AVFMT_FLAG_CUSTOM_IO;
  s.fmt->io_open = &refuseOpen;
  AVDictionary* options = nullptr;
  av_dict_set(&options, "enable_drefs", "0", 0);
  av_dict_set(&options, "use_absolute_path", "0", 0);
  const int opened = avformat_open_input(&s.fmt, nullptr, format, &options);
  // The open call leaves the options it did not use in the dictionary, so it is freed on success
  // and on failure alike.
  av_dict_free(&options);
  if (opened < 0) {
    s.fmt = nullptr;  // freed by the failed open
    return fail(Failure::kMovie, "the movie cannot be read");
  }
  if (avformat_find_stream_info(s.fmt, nullptr) < 0) return fail(Failure::kMovie, "the movie cannot be read");
  s.videoIndex = av_find_best_stream(s.fmt, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
  if (s.videoIndex < 0) return fail(Failure::kMovie, "no picture in the movie");
  AVCodecParameters* vp = s.fmt->streams[s.videoIndex]->codecpar;
  // Checked before a decoder is opened. The limit also bounds the RGBA buffer in nextFrame: 4096 x
  // 4096 x 4 is 64 MiB.
  if (vp->width <= 0 || vp->height <= 0 || vp->width > kMaxSide || vp->height > kMaxSide)
    return fail(Failure::kMovie, "frame size out of range");
  s.video = openCodec(s.fmt->streams[s.videoIndex]);
  if (!s.video) return fail(Failure::kMovie, "no decoder for the picture");
  s.audioIndex = av_find_best_stream(s.fmt, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
  if (s.audioIndex >= 0) {
    s.audio = openCodec(s.fmt->streams[s.audioIndex]);
    // Sound that cannot be decoded does not fail the movie; index -1 makes hasSound false and
    // matches no packet in nextFrame.
    if (!s.audio) s.audioIndex = -1;
  }
  s.packet = av_packet_alloc();
  s.frame = av_frame_alloc();
  if (!s.packet || !s.frame) return fail(Failure::kMovie, "out of memory");
  d->mWidth = vp->width;
  d->mHeight = vp->height;
  if (failure) *failure = Failure::kNone;
  return d;
}

bool MovieDecoder::hasSound() const { return mState->audioIndex >= 0; }

bool MovieDecoder::rewind() {
  State& s = *mState;
  if (av_seek_frame(s.fmt, s.videoIndex, 0, AVSEEK_FLAG_BACKWARD) < 0 &&
      avformat_seek_file(s.fmt, -1, INT64_MIN, 0, 0, 0) < 0)
    return false;
  // Flushing drops pictures from the old position and also ends the draining state; without it a
  // decoder that had reached its end would go on reporting the end.
  avcodec_flush_buffers(s.video);
  if (s.audio) avcodec_flush_buffers(s.audio);
  s.ended = false;
  s.flushing = false;
  s.sound.clear();
  return true;
}

void MovieDecoder::takeSound(std::vector<std::int16_t>& samples) {
  // The swap hands the samples over without copying; the caller's old contents are discarded and
  // its storage is reused for the next sound.
  samples.swap(mState->sound);
  mState->sound.clear();
}

bool MovieDecoder::nextFrame(std::vector<std::uint8_t>& rgba, double* seconds) {
  State& s = *mState;
  // Each pass first asks the decoder for a picture and feeds it one more packet only when it needs
  // input, so a packet is never sent while a finished picture is waiting.
  for (;;) {
    const int got = avcodec_receive_frame(s.video, s.frame);
    if (got == 0) {
      if (s.frame->width != mWidth || s.frame->height != mHeight) {
        av_frame_unref(s.frame);
        s.ended = true;  // a stream that changes its size mid-way is not shown
        return false;
      }
      // Source and target sizes are equal, so this only converts the pixel format. The context is
      // reused until that format changes.
      s.sws = sws_getCachedContext(s.sws, mWidth, mHeight, static_cast<AVPixelFormat>(s.frame->format), mWidth,
                                   mHeight, AV_PIX_FMT_RGBA, SWS_POINT, nullptr, nullptr, nullptr);
      if (!s.sws) {
        av_frame_unref(s.frame);
        return false;
      }
      rgba.resize(static_cast<size_t>(mWidth) * mHeight * 4);
      uint8_t* dst[1] = {rgba.data()};
      const int dstStride[1] = {mWidth * 4};
      sws_scale(s.sws, s.frame->data, s.frame->linesize, 0, mHeight, dst, dstStride);
      const AVRational tb = s.fmt->streams[s.videoIndex]->time_base;
      const int64_t pts = s.frame->best_effort_timestamp;
      // A timestamp counts in units of the stream's time base: 3 at 1/25 gives 0.12 seconds. A
      // picture without one gets 0.
      if (seconds) *seconds = pts == AV_NOPTS_VALUE ? 0.0 : pts * av_q2d(tb);
      av_frame_unref(s.frame);
      return true;
    }
    if (got == AVERROR_EOF || s.ended) return false;
    if (got != AVERROR(EAGAIN)) return false;
    if (s.flushing) return false;
    const int r = av_read_frame(s.fmt, s.packet);
    // The null packet starts draining: the decoder gives out the pictures it still holds back, and
    // only then does the loop end. A read error takes the same path as the end of the file.
    if (r < 0) {
      s.flushing = true;
      avcodec_send_packet(s.video, nullptr);
      continue;
    }
    if (s.packet->stream_index == s.videoIndex) {
      if (avcodec_send_packet(s.video, s.packet) < 0 && s.packet->size > 0) {
        // A damaged packet: skip it.
      }
    } else if (s.packet->stream_index == s.audioIndex && mSoundRate > 0) {
      if (avcodec_send_packet(s.audio, s.packet) >= 0) {
        AVFrame* af = av_frame_alloc();
        while (af && avcodec_receive_frame(s.audio, af) == 0) {
          // Built from the first sound frame's layout, format and rate, and built again when the
          // requested output rate changes.
          if (!s.swr || s.swrRate != mSoundRate) {
            swr_free(&s.swr);
            AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
            if (swr_alloc_set_opts2(&s.swr, &stereo, AV_SAMPLE_FMT_S16, mSoundRate, &af->ch_layout,
                                    static_cast<AVSampleFormat>(af->format), af->sample_rate, 0, nullptr) < 0 ||
                swr_init(s.swr) < 0) {
              swr_free(&s.swr);
              break;
            }
            s.swrRate = mSoundRate;
          }
          // This is an upper bound per channel, so the buffer grows by that much and is trimmed to
          // what was really written: with 1100 expected and 1024 delivered, it grows by 2200
          // values and keeps 2048.
          const int outMax = swr_get_out_samples(s.swr, af->nb_samples);
          if (outMax > 0 && outMax < (1 << 20)) {
            const size_t at = s.sound.size();
            s.sound.resize(at + static_cast<size_t>(outMax) * 2);
            uint8_t* out[1] = {reinterpret_cast<uint8_t*>(s.sound.data() + at)};
            const int n = swr_convert(s.swr, out, outMax, const_cast<const uint8_t**>(af->extended_data),
                                      af->nb_samples);
            s.sound.resize(at + static_cast<size_t>(n > 0 ? n : 0) * 2);
          }
          av_frame_unref(af);
        }
        av_frame_free(&af);
      }
    }
    av_packet_unref(s.packet);
  }
}

}  // namespace Hollin
