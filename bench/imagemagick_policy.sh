# Sourced by the benchmarks that make camera-sized photos: ImageMagick's default policy refuses the
# memory that 12 MP pictures need, so a policy of our own under bench/out raises it.
export MAGICK_CONFIGURE_PATH=$PWD/bench/out/imagemagick
mkdir -p "$MAGICK_CONFIGURE_PATH"
cat >"$MAGICK_CONFIGURE_PATH/policy.xml" <<'XML'
<policymap>
  <policy domain="resource" name="memory" value="2GiB"/>
  <policy domain="resource" name="map" value="4GiB"/>
  <policy domain="resource" name="area" value="1GP"/>
  <policy domain="resource" name="disk" value="8GiB"/>
</policymap>
XML
