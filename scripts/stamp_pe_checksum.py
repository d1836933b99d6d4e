#!/usr/bin/env python3
"""Stamps a PE file's image checksum into its optional header, computed as the
system's CheckSumMappedFile does, so that the program can verify itself."""
import struct
import sys

CHECKSUM_FROM_NEW_HEADER = 4 + 20 + 64  # "PE\0\0", file header, optional header up to CheckSum


def checksum_offset(image: bytes) -> int:
    if len(image) < 0x40 or image[:2] != b"MZ":
        raise ValueError("not an MZ executable")
    new_header = struct.unpack_from("<I", image, 0x3C)[0]
    if image[new_header:new_header + 4] != b"PE\0\0" or len(image) < new_header + CHECKSUM_FROM_NEW_HEADER + 4:
        raise ValueError("not a PE image")
    return new_header + CHECKSUM_FROM_NEW_HEADER


def image_checksum(image: bytes, field: int) -> int:
    data = bytearray(image)
    data[field:field + 4] = b"\0\0\0\0"
    if len(data) % 2:
        data.append(0)
    total = sum(struct.unpack("<%dH" % (len(data) // 2), data))
    while total >> 16:
        total = (total & 0xFFFF) + (total >> 16)
    return (total + len(image)) & 0xFFFFFFFF


def main() -> int:
    if len(sys.argv) != 2:
        print("usage: stamp_pe_checksum.py FILE.exe", file=sys.stderr)
        return 2
    path = sys.argv[1]
    with open(path, "rb") as f:
        image = f.read()
    try:
        field = checksum_offset(image)
    except ValueError as error:
        print(f"{path}: {error}", file=sys.stderr)
        return 1
    with open(path, "r+b") as f:
        f.seek(field)
        f.write(struct.pack("<I", image_checksum(image, field)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
