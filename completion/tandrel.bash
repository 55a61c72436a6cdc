# bash completion for tandrel                              -*- shell-script -*-
# The commands first, then each command's options; file names for FILE, PIECE
# and -o (directories for a cut's -o and for the lists of --fill and --from),
# the size words after --size (and --size=), nothing for the numbers and the
# name, also after --pieces=, --parity= and --name=.

_tandrel() {
    local cur prev words cword split
    _init_completion -s || return

    if ((cword == 1)); then
        COMPREPLY=($(compgen -W 'cut paste list verify repair --help --version' -- "$cur"))
        return
    fi

    local command=${words[1]}
    case $command,$prev in
        cut,--size)
            COMPREPLY=($(compgen -W 'fat32 cd dvd bd' -- "$cur"))
            return
            ;;
        cut,--pieces | cut,--parity | cut,--name)
            return
            ;;
        cut,-o)
            _filedir -d
            return
            ;;
        paste,-o)
            _filedir
            return
            ;;
    esac

    if [[ $cur == -* ]]; then
        case $command in
            cut) COMPREPLY=($(compgen -W '--size --pieces --fill --disks --name --parity -o --no-checksum --checksum -f -v' -- "$cur")) ;;
            paste) COMPREPLY=($(compgen -W '--from --disks -o -f -v' -- "$cur")) ;;
        esac
        return
    fi

    # The words after --fill or --from, up to the next option: directories.
    local i
    for ((i = cword - 1; i > 1; i--)); do
        case ${words[i]} in
            --fill | --from)
                _filedir -d
                return
                ;;
            -*) break ;;
        esac
    done

    case $command in
        cut | paste | list | verify | repair) _filedir ;;
    esac
} &&
    complete -F _tandrel tandrel

# ex: filetype=sh
