// The style and script that a gallery page listing a phone's files adds to the viewer script:
// stand-in thumbnails, tiles where they are missing, badges, and videos in the zoom layer.
//
// The viewer script stays as it is on every page. This script comes after it and wraps its
// page-global functions (zeig, zeig_zu, info, useThumbnail), which its event listeners and each
// other look up by name when they are called, so that every key, control and click of the zoom
// layer goes through the wrappers; a plain picture is still handled by the function wrapped.
#include "page/media_script.h"

#include <cstdio>

#include "platform/thumbnail_platform.h"
#include "text/line_template.h"
#include "text/text_pair.h"

namespace tavo {

namespace {

constexpr TextPair kNoPreview = {"No preview yet: make the gallery page with thumbnails to see it.",
                                 "Noch keine Vorschau: Galerieseite mit Thumbnails erstellen, um sie zu sehen."};
constexpr TextPair kCannotPlay = {"This browser cannot play this video.",
                                  "Dieser Browser kann dieses Video nicht abspielen."};
constexpr TextPair kOpenOriginal = {"Open the original file", "Originaldatei öffnen"};
constexpr TextPair kPlayClip = {"Play the Live Photo's clip [Space]", "Clip des Live Photos abspielen [Leertaste]"};

constexpr std::string_view kMediaStyleLines[] = {
    R"~(<style>)~",
    // The badges and tiles lie over their figure's image, which starts at the figure's corner.
    R"~(figure{position:relative;})~",
    R"~(.badge{)~",
    R"~(  position         : absolute;)~",
    R"~(  left             : .4em;)~",
    R"~(  top              : .4em;)~",
    R"~(  padding          : .1em .45em;)~",
    R"~(  border-radius    : .8em;)~",
    R"~(  background-color : rgba(0,0,0,0.6);)~",
    R"~(  color            : #fff;)~",
    R"~(  font-size        : x-small;)~",
    R"~(  font-weight      : bold;)~",
    R"~(  pointer-events   : none;)~",
    R"~(})~",
    // The tile of a file without its stand-in: its name and the hint, on the blank image that the
    // script gives it (10em x 6em).
    R"~(.kachel{)~",
    R"~(  position       : absolute;)~",
    R"~(  left           : 0;)~",
    R"~(  top            : 0;)~",
    R"~(  width          : 10em;)~",
    R"~(  height         : 6em;)~",
    R"~(  box-sizing     : border-box;)~",
    R"~(  padding        : .5em;)~",
    R"~(  overflow       : hidden;)~",
    R"~(  color          : #333;)~",
    R"~(  pointer-events : none;)~",
    R"~(})~",
    R"~(.kachel b,.kachel span{display:block;font-size:x-small;})~",
    R"~(.kachel b{margin-bottom:.4em;word-break:break-all;overflow-wrap:anywhere;})~",
    // A video's tile starts below its badge.
    R"~(.badge ~ .kachel{padding-top:1.9em;})~",
    // A video or a message in the zoom layer stands in its middle; as a box in the flow, not a
    // positioned one, it stays under the layer's controls.
    R"~(#zoom #zoom_innen.film{display:flex;align-items:center;justify-content:center;})~",
    R"~(#zoom #zoom_innen video{display:block;})~",
    R"~(#zoom .meldung{)~",
    R"~(  align-self       : flex-end;)~",
    R"~(  margin           : 0 3em 4em;)~",
    R"~(  padding          : .6em 1em;)~",
    R"~(  border-radius    : .3em;)~",
    R"~(  background-color : rgba(0,0,0,0.75);)~",
    R"~(  color            : #fff;)~",
    R"~(  text-align       : center;)~",
    R"~(  line-height      : 1.6;)~",
    R"~(})~",
    R"~(#zoom .meldung a{color:#9cf;text-decoration:underline;})~",
    R"~(#zoom a.live{)~",
    R"~(  position         : absolute;)~",
    R"~(  left             : .8em;)~",
    R"~(  top              : .8em;)~",
    R"~(  padding          : .2em .7em;)~",
    R"~(  border-radius    : 1em;)~",
    R"~(  background-color : rgba(0,0,0,0.6);)~",
    R"~(  color            : #fff;)~",
    R"~(  font-weight      : bold;)~",
    R"~(  cursor           : pointer;)~",
    R"~(})~",
    R"~(#zoom a.live:hover{background-color:#008;})~",
    R"~(</style>)~",
    "",
};

constexpr std::string_view kMediaScriptLines[] = {
    R"~(<script>)~",
    R"~("use strict";)~",
    "",
    R"~(var zeigBild=zeig,zeigZuBild=zeig_zu,infoBild=info,useThumbnailBild=useThumbnail;)~",
    R"~(var noPreview="{{no_preview}}",cannotPlay="{{cannot_play}}",openOriginal="{{open_original}}",playClip="{{play_clip}}";)~",
    R"~(var blankTile="data:image/svg+xml,%3Csvg xmlns='http://www.w3.org/2000/svg' width='200' height='120'%3E%3Crect width='200' height='120' fill='%23e8e8e8'/%3E%3C/svg%3E";)~",
    R"~(var zoomVideo=null;)~",
    R"~(var posterSeconds={{poster_seconds}};)~",
    "",
    // An entry with data-original is shown by a stand-in; its data- attributes hold addresses
    // relative to the page.
    R"~(function mediaAddress(el,name){var a=el.getAttribute(name);return a?new URL(a,document.baseURI).href:"";})~",
    R"~(function cssUrl(address){return "url(\""+address.replace(/["\\]/g,"\\$&")+"\")";})~",
    R"~(function hasStandIn(el){return el.hasAttribute("data-original") && !el.classList.contains("fehlt");})~",
    "",
    // A stand-in is never renamed to a "_t." thumbnail; a missing one (the page was made without
    // thumbnails) turns the entry into a tile with its name and the hint, and counts as no missing
    // picture. The alert about missing pictures counts the plain pictures alone, so that a folder of
    // pictures that lost them all still says so.
    R"~(useThumbnail=function(img){)~",
    R"~(  if (!img.hasAttribute("data-original")) {useThumbnailBild(img);return;})~",
    R"~(  img.addEventListener("error",function(){showTile(this);});)~",
    R"~(};)~",
    R"~(alleBilder={get length(){return document.querySelectorAll("img.bild.zoom:not([data-original])").length;}};)~",
    R"~(function showTile(img){)~",
    R"~(  if (img.classList.contains("fehlt")) return;)~",
    R"~(  img.classList.add("fehlt");)~",
    R"~(  img.src=blankTile;)~",
    R"~(  var tile=document.createElement("span"),name=document.createElement("b"),hint=document.createElement("span");)~",
    R"~(  tile.className="kachel";name.textContent=img.alt;hint.textContent=noPreview;)~",
    R"~(  tile.appendChild(name);tile.appendChild(hint);img.parentNode.appendChild(tile);)~",
    R"~(})~",
    "",
    // What the layer shows besides the picture (a video, a message, the Live badge) goes when it
    // closes or moves on, and a video stops: a video taken out of the page would play on unheard.
    R"~(function clearZoom(){)~",
    R"~(  var innen=document.getElementById("zoom_innen");)~",
    R"~(  if (zoomVideo) {zoomVideo.pause();zoomVideo.removeAttribute("src");zoomVideo.load();zoomVideo=null;})~",
    R"~(  while (innen.firstChild) innen.removeChild(innen.firstChild);)~",
    R"~(  innen.classList.remove("film");)~",
    R"~(})~",
    R"~(zeig_zu=function(){clearZoom();zeigZuBild();};)~",
    "",
    // A HEIC shows its display copy, over its thumbnail until the copy is there; a video plays from
    // its file, with its poster and controls; a Live Photo shows its picture and a badge that plays
    // its clip.
    R"~(zeig=function(el){)~",
    R"~(  clearZoom();)~",
    R"~(  zeigBild(el);)~",
    R"~(  var innen=document.getElementById("zoom_innen"),display=mediaAddress(el,"data-display"),video=mediaAddress(el,"data-video");)~",
    R"~(  if (display) {)~",
    R"~(    innen.style.backgroundImage=cssUrl(display)+(hasStandIn(el)?","+cssUrl(el.src):"");)~",
    R"~(    var probe=new Image();)~",
    R"~(    probe.onerror=function(){if (zoomShown==el && !innen.querySelector(".meldung")) showMessage(noPreview,mediaAddress(el,"data-original"));};)~",
    R"~(    probe.src=display;)~",
    R"~(  })~",
    R"~(  if (video) {innen.style.backgroundImage="none";showVideo(el,video,true);})~",
    R"~(  if (el.hasAttribute("data-clip")) {)~",
    R"~(    var live=document.createElement("a");)~",
    R"~(    live.className="live";live.textContent="LIVE \u25B6\uFE0E";live.title=playClip;)~",
    // A press on the badge leaves the focus on the entry, whose keys go on working.
    R"~(    live.addEventListener("mousedown",function(e){e.preventDefault();});)~",
    R"~(    live.addEventListener("click",function(e){e.stopPropagation();playLive(el);});)~",
    R"~(    innen.appendChild(live);)~",
    R"~(  })~",
    R"~(};)~",
    "",
    // The video is as large as the layer allows at its own aspect, first the thumbnail's (or the
    // Live Photo's). A click
    // on it stays in it (the layer closes on one), and its controls do not keep the focus, so that
    // the keys go on working on the entry. Until it plays, a video with controls shows its own frame
    // at the poster's time, sharp at any size, where the poster is a small thumbnail; its first play
    // starts from the beginning. A browser that cannot play the clip tells it by an error, by a video
    // without a picture (an HEVC clip whose sound alone it plays), or by never being ready to play;
    // then the poster shows, with a line and a link to the file.
    R"~(function sizeVideo(v,ratio){v.style.width="min(100vw,"+(100*ratio)+"vh)";v.style.height="min(100vh,"+(100/ratio)+"vw)";})~",
    R"~(function showVideo(el,address,controls){)~",
    R"~(  var innen=document.getElementById("zoom_innen"),v=document.createElement("video");)~",
    R"~(  zoomVideo=v;)~",
    R"~(  v.controls=controls;v.preload="auto";v.playsInline=true;)~",
    R"~(  sizeVideo(v,!el.classList.contains("fehlt") && el.naturalWidth>0 ? el.naturalWidth/el.naturalHeight : 16/9);)~",
    // The video stands at the poster's time from the seek made here until any other seek, which its
    // first play makes back to the beginning; one that the user made with the controls stays.
    R"~(  var posterSeek=false,atPoster=false;)~",
    R"~(  v.addEventListener("loadedmetadata",function(){if (v.videoWidth>0) {sizeVideo(v,v.videoWidth/v.videoHeight);if (controls && v.paused && v.currentTime==0 && v.duration>posterSeconds) {posterSeek=true;v.currentTime=posterSeconds;}} else videoFailed(v,el,address);});)~",
    R"~(  v.addEventListener("seeking",function(){atPoster=posterSeek;posterSeek=false;});)~",
    R"~(  v.addEventListener("play",function(){if (atPoster) {atPoster=false;v.currentTime=0;}});)~",
    R"~(  v.addEventListener("error",function(){videoFailed(v,el,address);});)~",
    R"~(  v.addEventListener("canplay",function(){if (zoomVideo==v && !v.error && v.videoWidth>0) {var m=innen.querySelector(".meldung");if (m) innen.removeChild(m);}});)~",
    // A video without a frame (readyState below 2) is transparent, and shows the poster behind it.
    R"~(  setTimeout(function(){if (zoomVideo==v && v.readyState<3 && !innen.querySelector(".meldung")) {if (v.readyState<2) showPoster(v,el);showMessage(cannotPlay,address);}},15000);)~",
    R"~(  v.addEventListener("click",function(e){e.stopPropagation();});)~",
    R"~(  v.addEventListener("focus",function(){el.focus({preventScroll:true});});)~",
    R"~(  v.src=address;)~",
    R"~(  innen.classList.add("film");)~",
    R"~(  innen.appendChild(v);)~",
    R"~(  return v;)~",
    R"~(})~",
    R"~(function videoFailed(v,el,address){)~",
    R"~(  if (zoomVideo!=v || v.style.display=="none") return;)~",
    R"~(  v.pause();v.style.display="none";)~",
    R"~(  var innen=document.getElementById("zoom_innen"),m=innen.querySelector(".meldung");)~",
    R"~(  if (m) innen.removeChild(m);)~",
    R"~(  showPoster(v,el);)~",
    R"~(  showMessage(cannotPlay,address);)~",
    R"~(})~",
    R"~(function showPoster(v,el){if (v.controls && hasStandIn(el)) document.getElementById("zoom_innen").style.backgroundImage=cssUrl(el.src);})~",
    R"~(function showMessage(text,address){)~",
    R"~(  var innen=document.getElementById("zoom_innen"),box=document.createElement("div"),line=document.createElement("span"),link=document.createElement("a");)~",
    R"~(  box.className="meldung";line.textContent=text;)~",
    R"~(  link.textContent=openOriginal;link.href=address;link.target="_blank";)~",
    R"~(  box.appendChild(line);box.appendChild(document.createElement("br"));box.appendChild(link);)~",
    R"~(  box.addEventListener("click",function(e){e.stopPropagation();});)~",
    R"~(  innen.classList.add("film");)~",
    R"~(  innen.appendChild(box);)~",
    R"~(})~",
    R"~(function playOrPause(v){if (v.paused) {var p=v.play();if (p) p.catch(function(){});} else v.pause();})~",
    // The clip plays over its picture, at the same place and size, and goes when it ends.
    R"~(function playLive(el){)~",
    R"~(  if (zoomVideo) {playOrPause(zoomVideo);return;})~",
    R"~(  var v=showVideo(el,mediaAddress(el,"data-clip"),false);)~",
    R"~(  v.addEventListener("ended",function(){if (zoomVideo==v) {zoomVideo=null;v.parentNode.removeChild(v);}});)~",
    R"~(  playOrPause(v);)~",
    R"~(})~",
    "",
    // Shift+Enter copies the path of the file itself, never of its stand-in.
    R"~(info=function(el){)~",
    R"~(  var original=mediaAddress(el,"data-original");)~",
    R"~(  if (!original) {infoBild(el);return;})~",
    R"~(  infoBild({src:original,focus:function(){el.focus();}});)~",
    R"~(};)~",
    "",
    // Space plays and pauses the layer's video, or a Live Photo's clip.
    R"~(document.addEventListener("keydown",function(e){)~",
    R"~(  if ((e.key!=" " && e.code!="Space") || e.ctrlKey || e.altKey || e.target.id=="search") return;)~",
    R"~(  if (document.getElementById("zoom").style.display!="block") return;)~",
    R"~(  if (zoomVideo) playOrPause(zoomVideo);)~",
    R"~(  else if (zoomShown && zoomShown.hasAttribute("data-clip")) playLive(zoomShown);)~",
    R"~(  else return;)~",
    R"~(  e.preventDefault();)~",
    R"~(});)~",
    R"~(</script>)~",
    "",
};

}  // namespace

void write_media_script(LineWriter& out, bool german) {
  char poster_seconds[32];
  std::snprintf(poster_seconds, sizeof poster_seconds, "%g", kPosterSeconds);
  const Slot slots[] = {{"poster_seconds", poster_seconds},
                        {"no_preview", kNoPreview.pick(german)},
                        {"cannot_play", kCannotPlay.pick(german)},
                        {"open_original", kOpenOriginal.pick(german)},
                        {"play_clip", kPlayClip.pick(german)}};
  write_lines(out, kMediaStyleLines);
  write_lines(out, kMediaScriptLines, slots);
}

}  // namespace tavo
