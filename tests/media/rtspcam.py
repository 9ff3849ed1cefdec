#!/usr/bin/python3
"""GStreamer RTSP server on 127.0.0.1 for the media tests: rtspcam.py PORT h264|jpeg WIDTH HEIGHT RATE.

h264 is x264 in RTP (ugly plugins); jpeg is Motion JPEG in RTP (RFC 2435) from the good plugins, as many IP cameras
serve it. The stream is at rtsp://127.0.0.1:PORT/test.
"""
import sys

import gi

gi.require_version("Gst", "1.0")
gi.require_version("GstRtspServer", "1.0")
from gi.repository import GLib, Gst, GstRtspServer  # noqa: E402

port, codec, width, height, rate = sys.argv[1], sys.argv[2], sys.argv[3], sys.argv[4], sys.argv[5]
Gst.init(None)
caps = f"video/x-raw,width={width},height={height},framerate={rate}/1"
if codec == "h264":
    encode = "x264enc tune=zerolatency speed-preset=ultrafast key-int-max=25 ! rtph264pay name=pay0 pt=96"
else:
    # RTP/JPEG carries only 4:2:0 and 4:2:2 pictures (RFC 2435 types 0 and 1); jpegenc would otherwise pick 4:4:4.
    encode = "video/x-raw,format=I420 ! jpegenc quality=80 ! rtpjpegpay name=pay0 pt=26"
server = GstRtspServer.RTSPServer()
server.set_address("127.0.0.1")
server.set_service(port)
factory = GstRtspServer.RTSPMediaFactory()
factory.set_shared(True)
factory.set_launch(f"( videotestsrc is-live=true ! {caps} ! videoconvert ! {encode} )")
server.get_mount_points().add_factory("/test", factory)
server.attach(None)
print(f"listening 127.0.0.1 {port}", flush=True)
GLib.MainLoop().run()
