"""Length in seconds of an Ogg Vorbis recording, read by libvorbisfile as the game reads it."""

import ctypes
import ctypes.util

_VORBISFILE = ctypes.CDLL(ctypes.util.find_library("vorbisfile") or "libvorbisfile.so.3")
_VORBISFILE.ov_fopen.argtypes = [ctypes.c_char_p, ctypes.c_void_p]
_VORBISFILE.ov_fopen.restype = ctypes.c_int
_VORBISFILE.ov_time_total.argtypes = [ctypes.c_void_p, ctypes.c_int]
_VORBISFILE.ov_time_total.restype = ctypes.c_double
_VORBISFILE.ov_clear.argtypes = [ctypes.c_void_p]
# Room for the library's OggVorbis_File, whatever its size on this machine.
_FILE_STATE_BYTES = 4096


def seconds(path):
    state = ctypes.create_string_buffer(_FILE_STATE_BYTES)
    if _VORBISFILE.ov_fopen(path.encode(), state) != 0:
        raise ValueError("%s is no Ogg Vorbis file" % path)
    try:
        total = _VORBISFILE.ov_time_total(state, -1)
    finally:
        _VORBISFILE.ov_clear(state)
    if total <= 0:
        raise ValueError("%s has no length" % path)
    return total
