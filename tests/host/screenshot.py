"""Screenshots as RGB pixels, and the colour questions the tests ask about them."""


def _parse_ppm(data):
    """(width, height, rgb bytes) of a binary PPM (P6) with 8-bit channels."""
    fields = []
    position = 0
    while len(fields) < 4:
        while data[position:position + 1].isspace():
            position += 1
        if data[position:position + 1] == b"#":
            position = data.index(b"\n", position)
            continue
        end = position
        while not data[end:end + 1].isspace():
            end += 1
        fields.append(data[position:end])
        position = end
    magic, width, height, maximum = fields[0], int(fields[1]), int(fields[2]), int(fields[3])
    if magic != b"P6" or maximum != 255:
        raise ValueError(f"not an 8-bit binary PPM: {magic!r}, maximum {maximum}")
    pixels = data[position + 1:position + 1 + width * height * 3]
    if len(pixels) != width * height * 3:
        raise ValueError("truncated PPM")
    return width, height, pixels


def hex_colour(text):
    """(r, g, b) of "#rrggbb"."""
    return tuple(int(text[i:i + 2], 16) for i in (1, 3, 5))


class Screenshot:
    """An RGB image; colours are (r, g, b) tuples, matched per channel within a tolerance."""

    def __init__(self, width, height, rgb):
        self.width, self.height, self.rgb = width, height, rgb

    @classmethod
    def from_ppm(cls, data):
        return cls(*_parse_ppm(data))

    def mask(self, colour, tolerance):
        """One byte per pixel, 1 where the pixel matches `colour`."""
        # Per-channel lookup tables and big-integer AND keep this in C: a full window is a
        # million pixels and tests poll screenshots.
        channels = []
        for index, value in enumerate(colour):
            table = bytes(1 if abs(level - value) <= tolerance else 0 for level in range(256))
            channels.append(int.from_bytes(self.rgb[index::3].translate(table), "little"))
        matches = channels[0] & channels[1] & channels[2]
        return matches.to_bytes(self.width * self.height, "little")

    def pixel(self, x, y):
        start = (y * self.width + x) * 3
        return tuple(self.rgb[start:start + 3])

    def dark_words(self, y):
        """Centres of the runs of dark pixels on row `y` (words, with gaps of up to 12
        pixels inside a word), from the right."""
        words = []
        for x in range(self.width - 1, -1, -1):
            if max(self.pixel(x, y)) >= 150:
                continue
            if words and words[-1][0] - x <= 12:
                words[-1][0] = x
            else:
                words.append([x, x])
        return [(left + right) // 2 for left, right in words]

    def is_uniform(self):
        """Whether every pixel has the same colour."""
        return self.rgb == self.rgb[:3] * (self.width * self.height)

    def count(self, colour, tolerance=0):
        return self.mask(colour, tolerance).count(1)

    def share(self, colour, tolerance=0):
        return self.count(colour, tolerance) / (self.width * self.height)

    def rows(self, colour, tolerance=0):
        mask = self.mask(colour, tolerance)
        width = self.width
        return [y for y in range(self.height) if mask.find(1, y * width, (y + 1) * width) != -1]

    def bands(self, colour, tolerance=0, gap=5):
        """Runs of rows holding the colour, as (top, bottom) pairs; runs split by fewer than
        `gap` empty rows count as one (a line of text with dots above or below)."""
        bands = []
        for y in self.rows(colour, tolerance):
            if bands and y - bands[-1][1] <= gap:
                bands[-1][1] = y
            else:
                bands.append([y, y])
        return [tuple(band) for band in bands]

    def box(self, colour, tolerance=0):
        """(left, top, right, bottom) around every matching pixel, or None."""
        mask = self.mask(colour, tolerance)
        width = self.width
        left, right, top, bottom = width, -1, None, None
        for y in range(self.height):
            first = mask.find(1, y * width, (y + 1) * width)
            if first == -1:
                continue
            last = mask.rfind(1, y * width, (y + 1) * width)
            left, right = min(left, first - y * width), max(right, last - y * width)
            top = y if top is None else top
            bottom = y
        return None if top is None else (left, top, right, bottom)
