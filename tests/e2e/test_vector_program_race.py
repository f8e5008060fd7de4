"""The crash itself, as it came at random before the vector programs were guarded: `tavo --thumbnails`
over 600 links of one photo, three times, none ended by a signal. Label race, outside the default
run; `tools/stress.sh race 20` runs it on busy cores, where it aborted about one run in 25."""
import unittest

from test_vector_programs import linked_pictures, make_thumbnails


class VectorProgramRace(unittest.TestCase):
    PICTURES = 600

    def test_thumbnails_of_600_pictures_three_times(self):
        folder = linked_pictures(self, self.PICTURES)
        for _ in range(3):
            make_thumbnails(self, folder, self.PICTURES)


if __name__ == "__main__":
    unittest.main()
