#!/usr/bin/env python3
# Writes the photo scenes' SVG sources into assets/photo/ (run from there): the dress-up
# figure's layers in one 1080 x 1920 frame with colour variants stepped through the palette,
# the earrings, backdrops and their icons, the face guide, the toast card, the buttons and the
# sticker pictures of Pelko, all in the app's one hand (see assets/ui/README.md).
import os
INK="#45385E"
PAL={"orange":"#F7A542","blue":"#5DA9E9","purple":"#9A86D6","green":"#6CC06C","coral":"#EF6F6C","teal":"#3BB7B0"}
def shade(hexc, f):
    c=[int(hexc[i:i+2],16) for i in (1,3,5)]
    return "#%02X%02X%02X"%tuple(max(0,min(255,int(v*f))) for v in c)
def soft(hexc):
    c=[int(hexc[i:i+2],16) for i in (1,3,5)]
    return "#%02X%02X%02X"%tuple(int(v+(255-v)/3) for v in c)
def svg(name,w,h,body,comment):
    os.makedirs(os.path.dirname(name) or ".",exist_ok=True)
    open(name,"w").write(f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}">\n  <!-- {comment} -->\n{body}</svg>\n')
# The figure frame: 1080 x 1920, face hole centred at (540, 700), 210 x 270 radii.
FX,FY,RX,RY=540,700,210,270
HOLE=f"M{FX-RX} {FY} a{RX} {RY} 0 1 0 {2*RX} 0 a{RX} {RY} 0 1 0 {-2*RX} 0Z"
# skins
for i,(tone) in enumerate(["#FFD3B0","#C98B62"]):
    d=shade(tone,0.85)
    body=f'''  <path d="M250 1920 C250 1300 330 1160 470 1120 L470 930 L610 930 L610 1120 C750 1160 830 1300 830 1920Z" fill="{INK}"/>
  <path d="M262 1920 C262 1310 340 1172 482 1132 L482 930 L598 930 L598 1132 C740 1172 818 1310 818 1920Z" fill="{tone}"/>
  <rect x="482" y="930" width="116" height="60" fill="{d}"/>
  <ellipse cx="{FX-RX-8}" cy="{FY+20}" rx="52" ry="80" fill="{INK}"/>
  <ellipse cx="{FX-RX-8}" cy="{FY+20}" rx="44" ry="72" fill="{tone}"/>
  <ellipse cx="{FX-RX-2}" cy="{FY+24}" rx="20" ry="40" fill="{d}"/>
  <ellipse cx="{FX+RX+8}" cy="{FY+20}" rx="52" ry="80" fill="{INK}"/>
  <ellipse cx="{FX+RX+8}" cy="{FY+20}" rx="44" ry="72" fill="{tone}"/>
  <ellipse cx="{FX+RX+2}" cy="{FY+24}" rx="20" ry="40" fill="{d}"/>
'''
    svg(f"skins/skin_{i}.svg",1080,1920,body,"Neck, shoulders and ears around the face, which the photo fills.")
# dresses: one shape, a colour step of the palette each, white dots over the colour
for i,(n,c) in enumerate(PAL.items()):
    dots="".join(f'  <circle cx="{x}" cy="{y}" r="16" fill="#FFFFFF" fill-opacity="0.85"/>\n' for x,y in [(380,1400),(540,1330),(700,1400),(450,1560),(630,1560),(360,1720),(540,1690),(720,1720),(450,1850),(630,1850)])
    body=f'''  <path d="M200 1920 C210 1420 250 1220 400 1150 C450 1230 630 1230 680 1150 C830 1220 870 1420 880 1920Z" fill="{INK}"/>
  <path d="M214 1920 C224 1430 262 1236 404 1166 C462 1246 618 1246 676 1166 C818 1236 856 1430 866 1920Z" fill="{shade(c,0.82)}"/>
  <path d="M226 1920 C236 1440 272 1248 406 1180 C466 1256 614 1256 674 1180 C808 1248 844 1440 854 1900Z" fill="{c}"/>
  <path d="M404 1166 C462 1246 618 1246 676 1166 L690 1176 C630 1276 450 1276 390 1176Z" fill="#FFFFFF" fill-opacity="0.9" stroke="{INK}" stroke-width="8"/>
  <ellipse cx="330" cy="1300" rx="60" ry="26" fill="#FFFFFF" fill-opacity="0.45" transform="rotate(-60 330 1300)"/>
{dots}'''
    svg(f"dresses/dress_{i}.svg",1080,1920,body,f"A dress in {n}, with white dots and a round white collar.")
# crowns: gold with gems, a step of the palette for the gems, 3 to 7 points
GOLD="#F7C948"
for i,(c,pts) in enumerate(zip(["#EF6F6C","#5DA9E9","#6CC06C","#9A86D6","#3BB7B0"],[5,3,7,5,4])):
    x0,x1,yb,yt=330,750,430,300
    step=(x1-x0)/(pts-1) if pts>1 else 0
    path=f"M{x0} {yb} "
    for k in range(pts):
        x=x0+k*step
        path+=f"L{x:.0f} {yt} "
        if k<pts-1: path+=f"L{x+step/2:.0f} {yt+80} "
    path+=f"L{x1} {yb} Z"
    gems="".join(f'  <circle cx="{x0+k*step:.0f}" cy="{yt}" r="20" fill="{c}" stroke="{INK}" stroke-width="7"/>\n' for k in range(pts))
    body=f'''  <path d="{path}" fill="{GOLD}" stroke="{INK}" stroke-width="14" stroke-linejoin="round"/>
  <rect x="{x0-10}" y="{yb-20}" width="{x1-x0+20}" height="60" rx="26" fill="{shade(GOLD,0.85)}" stroke="{INK}" stroke-width="14"/>
  <circle cx="540" cy="{yb+10}" r="22" fill="{c}" stroke="{INK}" stroke-width="7"/>
  <circle cx="440" cy="{yb+10}" r="14" fill="#FFFFFF"/>
  <circle cx="640" cy="{yb+10}" r="14" fill="#FFFFFF"/>
{gems}  <ellipse cx="{x0+70}" cy="{yb-50}" rx="34" ry="14" fill="#FFFFFF" fill-opacity="0.55" transform="rotate(-30 {x0+70} {yb-50})"/>
'''
    svg(f"crowns/crown_{i}.svg",1080,1920,body,"A golden crown above the head, its gems from the palette.")
# necklace: pearls along the neckline
import math
pearls=""
for k in range(15):
    t=math.pi*(0.15+0.7*k/14)
    x=540-190*math.cos(t); y=1150+120*math.sin(t)
    pearls+=f'  <circle cx="{x:.0f}" cy="{y:.0f}" r="22" fill="#FFF7EA" stroke="{INK}" stroke-width="7"/>\n  <circle cx="{x-7:.0f}" cy="{y-7:.0f}" r="6" fill="#FFFFFF"/>\n'
pearls+=f'  <path d="M540 1262 l-34 40 l34 44 l34 -44Z" fill="#F7A1B5" stroke="{INK}" stroke-width="8" stroke-linejoin="round"/>\n'
svg("necklaces/necklace_0.svg",1080,1920,pearls,"A pearl necklace with a pink drop, along the collar.")
# earrings: small pictures, one for each ear
shapes=["heart","star","drop","ring","moon","flower"]
for i,(s,c) in enumerate(zip(shapes,list(PAL.values()))):
    hook=f'  <path d="M60 10 v36" stroke="{INK}" stroke-width="10" stroke-linecap="round"/>\n  <circle cx="60" cy="14" r="10" fill="{GOLD}" stroke="{INK}" stroke-width="6"/>\n'
    if s=="heart": g=f'<path d="M60 190 C0 140 10 80 40 72 C54 68 60 80 60 90 C60 80 66 68 80 72 C110 80 120 140 60 190Z"'
    elif s=="star": g='<path d="M60 60 L75 105 L118 108 L84 135 L96 180 L60 154 L24 180 L36 135 L2 108 L45 105Z"'
    elif s=="drop": g='<path d="M60 56 C92 110 104 140 104 156 a44 44 0 0 1 -88 0 C16 140 28 110 60 56Z"'
    elif s=="ring": g='<path d="M60 64 a56 56 0 1 0 0.1 0Z M60 96 a24 24 0 1 1 -0.1 0Z" fill-rule="evenodd"'
    elif s=="moon": g='<path d="M80 62 a62 62 0 1 0 30 110 a50 50 0 1 1 -30 -110Z"'
    else: g='<path d="M60 80 a24 24 0 1 1 34 20 a24 24 0 1 1 -10 38 a24 24 0 1 1 -48 0 a24 24 0 1 1 -10 -38 a24 24 0 1 1 34 -20Z"'
    body=hook+f'  {g} fill="{c}" stroke="{INK}" stroke-width="8" stroke-linejoin="round"/>\n  <circle cx="46" cy="110" r="9" fill="#FFFFFF" fill-opacity="0.7"/>\n'
    svg(f"earrings/earring_{i}.svg",120,200,body,f"A {s} earring in the palette's {list(PAL)[i]}.")
# backgrounds with the face hole, and their icons
bgs=[("sky","#A8D4FA","#5DA9E9"),("meadow","#BFE6B0","#6CC06C"),("party","#D9CFF2","#9A86D6")]
for i,(n,top,bottom) in enumerate(bgs):
    deco=""
    if n=="sky":
        for x,y,s in [(170,240,1.0),(900,420,0.8),(150,1500,1.2),(930,1650,0.9)]:
            deco+=f'  <g transform="translate({x} {y}) scale({s})"><path d="M-90 30 a50 50 0 0 1 40 -70 a70 70 0 0 1 120 10 a45 45 0 0 1 30 60Z" fill="#FFFFFF" stroke="{INK}" stroke-width="10" stroke-linejoin="round"/></g>\n'
        for x,y in [(920,200),(120,900),(960,1100),(200,1200)]:
            deco+=f'  <path d="M{x} {y-34} L{x+10} {y-10} L{x+34} {y} L{x+10} {y+10} L{x} {y+34} L{x-10} {y+10} L{x-34} {y} L{x-10} {y-10}Z" fill="#F7C948" stroke="{INK}" stroke-width="7" stroke-linejoin="round"/>\n'
    elif n=="meadow":
        deco+=f'  <path d="M0 1500 C300 1400 700 1450 1080 1380 V1920 H0Z" fill="#6CC06C" stroke="{INK}" stroke-width="12"/>\n'
        for x,y,c in [(120,1620,"#EF6F6C"),(960,1560,"#F7A542"),(220,1820,"#9A86D6"),(880,1800,"#F7A1B5"),(90,300,"#F7A1B5"),(990,260,"#F7A542")]:
            deco+=f'  <g transform="translate({x} {y})">' + "".join(f'<circle cx="{30*math.cos(a*math.pi/2.5):.0f}" cy="{30*math.sin(a*math.pi/2.5):.0f}" r="26" fill="{c}" stroke="{INK}" stroke-width="7"/>' for a in range(5)) + f'<circle r="18" fill="#F7C948" stroke="{INK}" stroke-width="7"/></g>\n'
    else:
        cols=list(PAL.values())
        flags="".join(f'<path d="M{60+k*120} {150+ (k%2)*10} l60 0 l-30 80Z" fill="{cols[k%6]}" stroke="{INK}" stroke-width="7" stroke-linejoin="round"/>' for k in range(9))
        deco+=f'  <path d="M40 150 Q540 230 1040 150" fill="none" stroke="{INK}" stroke-width="8"/>\n  {flags}\n'
        for x,y,c in [(140,1300,"#EF6F6C"),(940,1250,"#5DA9E9"),(110,1650,"#F7A542"),(960,1620,"#6CC06C")]:
            deco+=f'  <ellipse cx="{x}" cy="{y}" rx="70" ry="86" fill="{c}" stroke="{INK}" stroke-width="10"/><path d="M{x} {y+86} q-20 60 10 120" fill="none" stroke="{INK}" stroke-width="6"/><ellipse cx="{x-24}" cy="{y-34}" rx="16" ry="26" fill="#FFFFFF" fill-opacity="0.6"/>\n'
    body=f'''  <defs><linearGradient id="g" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="{top}"/><stop offset="1" stop-color="{soft(bottom)}"/></linearGradient></defs>
  <path d="M0 0 H1080 V1920 H0Z {HOLE}" fill="url(#g)" fill-rule="evenodd"/>
{deco}  <path d="{HOLE}" fill="none" stroke="{INK}" stroke-width="14"/>
'''
    svg(f"backgrounds/background_{i}.svg",1080,1920,body,f"The {n} backdrop around the face.")
    icon=f'''  <circle cx="80" cy="82" r="70" fill="{INK}"/>
  <circle cx="80" cy="80" r="63" fill="{top}"/>
  <path d="M30 120 Q80 90 130 120 V150 H30Z" fill="{bottom}"/>
  <ellipse cx="80" cy="74" rx="24" ry="30" fill="#FFD3B0" stroke="{INK}" stroke-width="6"/>
  <ellipse cx="58" cy="46" rx="22" ry="10" fill="#FFFFFF" fill-opacity="0.55" transform="rotate(-28 58 46)"/>
'''
    svg(f"backgrounds/background_icon_{i}.svg",160,160,icon,f"The button icon of the {n} backdrop.")
# silhouette
svg("silhouette.svg",1080,1920,f'''  <path d="{HOLE}" fill="none" stroke="#FFFFFF" stroke-width="12" stroke-dasharray="30 22" stroke-linecap="round"/>
  <path d="M250 1920 C250 1300 330 1160 470 1120 L470 {FY+RY-10} M610 {FY+RY-10} L610 1120 C750 1160 830 1300 830 1920" fill="none" stroke="#FFFFFF" stroke-width="12" stroke-dasharray="30 22" stroke-linecap="round"/>
''',"A dashed white guide for the face and shoulders.")
# toast frame
svg("toast_frame.svg",720,220,f'''  <rect x="18" y="26" width="690" height="186" rx="90" fill="{INK}" fill-opacity="0.22"/>
  <rect x="8" y="8" width="690" height="186" rx="90" fill="{INK}"/>
  <rect x="16" y="16" width="674" height="170" rx="84" fill="#FFF7EA"/>
  <rect x="40" y="38" width="626" height="126" rx="62" fill="none" stroke="#F7A542" stroke-width="5" stroke-dasharray="2 16" stroke-linecap="round"/>
''',"The toast's card: cream with the ink outline and a dotted stitch.")
# buttons
def button(name,colour,glyph,comment):
    body=f'''  <circle cx="80" cy="82" r="70" fill="{INK}"/>
  <circle cx="80" cy="82" r="64" fill="{shade(colour,0.8)}"/>
  <circle cx="80" cy="77" r="64" fill="{colour}"/>
  <ellipse cx="58" cy="42" rx="26" ry="12" fill="#FFFFFF" fill-opacity="0.5" transform="rotate(-28 58 42)"/>
{glyph}'''
    svg(f"buttons/{name}.svg",160,160,body,comment)
W='fill="#FFFFFF" stroke="#FFFFFF" stroke-linejoin="round" stroke-linecap="round"'
button("button_shutter","#EF6F6C",f'  <rect x="42" y="58" width="76" height="52" rx="12" fill="#FFFFFF"/>\n  <rect x="62" y="48" width="36" height="16" rx="6" fill="#FFFFFF"/>\n  <circle cx="80" cy="84" r="18" fill="#EF6F6C"/>\n  <circle cx="80" cy="84" r="9" fill="#FFFFFF"/>\n',"The shutter: a white camera on coral.")
button("button_switch","#5DA9E9",f'  <path d="M48 70 a34 34 0 0 1 60 -8" fill="none" stroke="#FFFFFF" stroke-width="12" stroke-linecap="round"/>\n  <path d="M112 44 l2 28 l-28 -4Z" {W} stroke-width="6"/>\n  <path d="M112 92 a34 34 0 0 1 -60 8" fill="none" stroke="#FFFFFF" stroke-width="12" stroke-linecap="round"/>\n  <path d="M48 118 l-2 -28 l28 4Z" {W} stroke-width="6"/>\n',"Switch camera: two white turning arrows on blue.")
button("button_back","#9A86D6",f'  <path d="M104 80 H60" stroke="#FFFFFF" stroke-width="14" stroke-linecap="round"/>\n  <path d="M74 52 L46 80 L74 108" fill="none" stroke="#FFFFFF" stroke-width="14" stroke-linecap="round" stroke-linejoin="round"/>\n',"Back: a white arrow on purple.")
button("button_save","#6CC06C",f'  <path d="M80 44 V96" stroke="#FFFFFF" stroke-width="13" stroke-linecap="round"/>\n  <path d="M56 74 L80 98 L104 74" fill="none" stroke="#FFFFFF" stroke-width="13" stroke-linecap="round" stroke-linejoin="round"/>\n  <path d="M46 104 V116 H114 V104" fill="none" stroke="#FFFFFF" stroke-width="11" stroke-linecap="round" stroke-linejoin="round"/>\n',"Save: a white arrow into a tray on green.")
button("button_share","#F7A542",f'  <circle cx="54" cy="80" r="12" fill="#FFFFFF"/>\n  <circle cx="104" cy="54" r="12" fill="#FFFFFF"/>\n  <circle cx="104" cy="108" r="12" fill="#FFFFFF"/>\n  <path d="M54 80 L104 54 M54 80 L104 108" stroke="#FFFFFF" stroke-width="8"/>\n',"Share: three joined white dots on orange.")
button("button_next","#3BB7B0",f'  <path d="M66 50 L102 80 L66 110Z" {W} stroke-width="10"/>\n',"Next: a white triangle on teal.")
button("button_prev","#3BB7B0",f'  <path d="M94 50 L58 80 L94 110Z" {W} stroke-width="10"/>\n',"Previous: a white triangle on teal.")
button("button_item","#FFF7EA","","An item button: a cream disc that holds the item's picture.")
# sticker pictures of the character: a round peach friend with a prop
PEACH="#FFD3B0"
def pelko(i,prop,comment):
    body=f'''  <ellipse cx="300" cy="660" rx="190" ry="26" fill="{INK}" fill-opacity="0.18"/>
  <ellipse cx="190" cy="130" rx="52" ry="90" fill="{INK}" transform="rotate(-18 190 130)"/>
  <ellipse cx="190" cy="130" rx="40" ry="78" fill="{PEACH}" transform="rotate(-18 190 130)"/>
  <ellipse cx="190" cy="140" rx="18" ry="48" fill="#F7A1B5" transform="rotate(-18 190 140)"/>
  <ellipse cx="410" cy="130" rx="52" ry="90" fill="{INK}" transform="rotate(18 410 130)"/>
  <ellipse cx="410" cy="130" rx="40" ry="78" fill="{PEACH}" transform="rotate(18 410 130)"/>
  <ellipse cx="410" cy="140" rx="18" ry="48" fill="#F7A1B5" transform="rotate(18 410 140)"/>
  <ellipse cx="300" cy="400" rx="230" ry="250" fill="{INK}"/>
  <ellipse cx="300" cy="404" rx="218" ry="238" fill="{shade(PEACH,0.88)}"/>
  <ellipse cx="300" cy="396" rx="218" ry="234" fill="{PEACH}"/>
  <ellipse cx="300" cy="500" rx="120" ry="110" fill="#FFF7EA"/>
  <ellipse cx="220" cy="340" rx="44" ry="54" fill="#FFFFFF" stroke="{INK}" stroke-width="10"/>
  <ellipse cx="380" cy="340" rx="44" ry="54" fill="#FFFFFF" stroke="{INK}" stroke-width="10"/>
  <circle cx="230" cy="352" r="24" fill="{INK}"/><circle cx="238" cy="342" r="8" fill="#FFFFFF"/>
  <circle cx="370" cy="352" r="24" fill="{INK}"/><circle cx="378" cy="342" r="8" fill="#FFFFFF"/>
  <ellipse cx="300" cy="420" rx="22" ry="15" fill="{INK}"/>
  <path d="M250 455 Q300 510 350 455" fill="none" stroke="{INK}" stroke-width="10" stroke-linecap="round"/>
  <ellipse cx="160" cy="430" rx="30" ry="18" fill="#F7A1B5" fill-opacity="0.8"/>
  <ellipse cx="440" cy="430" rx="30" ry="18" fill="#F7A1B5" fill-opacity="0.8"/>
  <ellipse cx="190" cy="230" rx="60" ry="24" fill="#FFFFFF" fill-opacity="0.5" transform="rotate(-35 190 230)"/>
  <ellipse cx="200" cy="635" rx="70" ry="34" fill="{INK}"/><ellipse cx="200" cy="630" rx="60" ry="26" fill="{PEACH}"/>
  <ellipse cx="400" cy="635" rx="70" ry="34" fill="{INK}"/><ellipse cx="400" cy="630" rx="60" ry="26" fill="{PEACH}"/>
{prop}'''
    svg(f"stickers/pelko_{i}.svg",600,700,body,comment)
arm=lambda x,y,rot: f'  <ellipse cx="{x}" cy="{y}" rx="34" ry="70" fill="{INK}" transform="rotate({rot} {x} {y})"/><ellipse cx="{x}" cy="{y}" rx="24" ry="60" fill="{PEACH}" transform="rotate({rot} {x} {y})"/>\n'
pelko(0,arm(90,420,40)+arm(510,300,-150)+f'  <path d="M540 160 l14 30 l32 4 l-24 22 l6 32 l-28 -16 l-28 16 l6 -32 l-24 -22 l32 -4Z" fill="#F7C948" stroke="{INK}" stroke-width="8" stroke-linejoin="round"/>\n',"Pelko waving, with a star.")
pelko(1,arm(90,420,40)+arm(510,420,-40)+f'  <path d="M300 640 C200 560 220 500 260 500 C280 500 300 520 300 540 C300 520 320 500 340 500 C380 500 400 560 300 640Z" fill="#EF6F6C" stroke="{INK}" stroke-width="10" stroke-linejoin="round"/>\n',"Pelko hugging a big heart.")
pelko(2,arm(90,300,150)+arm(510,300,-150)+"".join(f'  <circle cx="{x}" cy="{y}" r="14" fill="{c}" stroke="{INK}" stroke-width="6"/>\n' for x,y,c in [(60,120,"#5DA9E9"),(540,110,"#6CC06C"),(110,40,"#F7A542"),(500,30,"#9A86D6"),(300,20,"#EF6F6C")]),"Pelko cheering under confetti.")
pelko(3,arm(90,420,40)+arm(500,260,-170)+f'  <path d="M520 200 V40" stroke="{INK}" stroke-width="6"/>\n  <ellipse cx="520" cy="0" rx="60" ry="72" fill="#5DA9E9" stroke="{INK}" stroke-width="10" transform="translate(0 60)"/>\n  <ellipse cx="500" cy="40" rx="14" ry="24" fill="#FFFFFF" fill-opacity="0.6"/>\n',"Pelko holding a balloon.")
